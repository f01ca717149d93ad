// The contrast audit of a palette: every pair of colours the tweak puts
// together on screen, computed with the tweak's own colour code (the Palette
// normalised as start-up resolves it, the derived shades, the status bar rule,
// the keyboard's translucent primary, the faded text of the messaging apps),
// measured by the WCAG 2.x contrast ratio, with the nearest passing colour of
// the same hue where a pair falls short.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/palette/contrast.h"

namespace palette {

// What a process recolours with: the three colour value strings as stored
// ("#rrggbb" or "#rrggbb:alpha") and the switches that change the pairs.
struct Scheme {
    std::string primary = "#10b6ec", secondary = "#ce5417", text = "#121910";
    long long statusBarStyle = 2;  // "statusBarStyle"
    bool colorKeyboard = true;     // "colorKeyboard"
};

// A change of one colour setting: the value to store under key.
struct Suggestion {
    std::string key;    // "primary", "secondary" or "text"
    std::string value;  // "#rrggbb", with the alpha suffix of the old value kept
};

struct Pair {
    std::string what;        // e.g. "text on primary (labels, bars, cells)"
    RGBA foreground;         // as the tweak hands it over, alpha included
    RGBA background;         // opaque, as it shows
    double ratio = 1;        // WCAG contrast of foreground drawn over background
    bool passes3 = false, passes45 = false, passes7 = false;
    bool isText = false;     // body text: needs 4.5:1
    double required = 0;     // 4.5 for text, 3 for large text and controls, 0 shown for information
    std::string key;         // the setting a suggestion for this pair changes
    std::optional<Suggestion> suggestion;  // for a pair below required
    bool passes() const { return ratio >= required; }
};

struct Audit {
    Scheme scheme;
    std::vector<Pair> pairs;
    // Every text pair reaches 4.5:1.
    bool textPasses() const;
    // Every pair reaches what it requires.
    bool passes() const;
    // The changes that --fix writes: for each setting that failing pairs point
    // to, the nearest value of the same hue at which all the pairs it takes
    // part in pass; a setting for which no such value exists is left out.
    std::vector<Suggestion> fixes;
};

class ScratchProcess;

// Audits schemes in a throwaway process of its own, made current while the
// auditor lives (so a search that tries many schemes makes it once). Nest it
// like a process scope: destroy it before any scope made after it.
class Auditor {
public:
    Auditor();
    ~Auditor();
    Auditor(const Auditor&) = delete;
    Auditor& operator=(const Auditor&) = delete;
    // The pairs alone, without suggestions.
    std::vector<Pair> pairs(const Scheme& scheme) const;
    Audit audit(const Scheme& scheme) const;

private:
    std::unique_ptr<ScratchProcess> process_;
};

// Audits scheme with an auditor of its own: needs no device and leaves the
// caller's process alone. Throws std::invalid_argument naming the key for a
// colour that is not "#rrggbb" or "#rrggbb:alpha".
Audit audit(const Scheme& scheme);

// scheme with every fix applied, audited again: the state `check --fix`
// leaves behind.
Audit applyFixes(const Audit& a);

}  // namespace palette
