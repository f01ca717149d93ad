// Draws a simulated process's view tree with cairo, as the platform would show
// it on the screen. Everything is read through ordinary sends of the views'
// getters (backgroundColor, textColor, barTintColor, ...), so every replaced
// getter takes part and the picture shows what the app itself would see.
//
// The walk is generic: for each visible view (not hidden, alpha above zero)
// it moves to the view's frame, paints the view's background colour and its
// layer (background, corner radius, border, masking), then the view's own
// content through the drawer of the most derived class that has one, then
// its subviews in order, then what an overlay drawer of the class paints over
// them. Drawers live beside the kinds of views they know (views and controls,
// bars, tables, alerts, keyboard, each app's own views); each area's file
// answers its rows of the drawer table, and drawers.cpp lists the areas.
#pragma once

#include <cairo.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "colour/components.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"
#include "tools/palette/drawn_contrast.h"

namespace platform {
class Process;
}

namespace render {

class TextRecorder;

struct Screen {
    double width = 320;     // points
    double height = 568;    // points
    double scale = 2;       // pixels per point
    bool statusBar = true;  // draw the status bar over the top 20 points
};

// Colours are drawn from their RGBA components (nothing for nil or a pattern colour).
using colour::RGBA;
using colour::rgbaOf;

struct TextStyle {
    double size = 17;  // points
    bool bold = false;
    enum class Align { Left, Centre, Right } align = Align::Left;
};

// Adds a rectangle with rounded corners to cr's path (the radius limited to half
// the shorter side; a radius of zero or less gives a plain rectangle).
void roundedRectPath(cairo_t* cr, const cg::CGRect& rect, double radius);

// What drawers paint with: the cairo context in the view's own coordinates
// (origin at the view's top left, points, y down) and a few shared helpers.
class Painter {
public:
    // recorder: where each line of text drawn straight into the image is
    // noted; none when null.
    explicit Painter(cairo_t* cr, TextRecorder* recorder = nullptr) : cr_(cr), recorder_(recorder) {}
    cairo_t* cr() const { return cr_; }

    // Fills (or strokes) rect with colour; nothing for a nil or clear colour.
    // A pattern colour is tiled from its image.
    void fill(const cg::CGRect& rect, rt::id colour, double cornerRadius = 0);
    void fill(const cg::CGRect& rect, const RGBA& colour, double cornerRadius = 0);
    void stroke(const cg::CGRect& rect, rt::id colour, double width, double cornerRadius = 0);
    void line(cg::CGPoint from, cg::CGPoint to, rt::id colour, double width);
    // Draws a UIImage scaled into rect (resizable images keep their caps). A
    // template image, or any image but an always-original one when a tint is
    // given, is drawn as its shape filled with the tint.
    void image(rt::id image, const cg::CGRect& rect, rt::id tint = nullptr);
    // One line of text in rect, vertically centred, clipped to the rect.
    void text(std::string_view text, const cg::CGRect& rect, rt::id colour, const TextStyle& style = {});
    void text(std::string_view text, const cg::CGRect& rect, const RGBA& colour, const TextStyle& style = {});
    // Blurs what is already drawn under rect (the platform's blur of what lies
    // behind a backdrop view), radius in points.
    void blurBehind(const cg::CGRect& rect, double radius);
    // Width the text takes in that style.
    double textWidth(std::string_view text, const TextStyle& style = {}) const;
    // Notes a control the tweak tints, drawn in rect of this view's space,
    // for the non-text contrast check; nothing without a recorder.
    void noteShape(std::string_view what, const cg::CGRect& rect, const RGBA& colour);
    void noteShape(std::string_view what, const cg::CGRect& rect, rt::id colour);

private:
    cairo_t* cr_;
    TextRecorder* recorder_;
};

// Whether obj answers the message; nil answers nothing. The drawers read the
// objects a view holds (its font, its images), which an app may have set to
// any object, only through messages those objects answer.
template <class M>
bool answers(rt::id obj, const M& message) {
    return obj && obj->isa()->findMethod(message.sel());
}
// An image's size in points and its rendering mode; zero and automatic for
// nil and for an object that is not an image.
cg::CGSize imageSize(rt::id image);
long imageRenderingMode(rt::id image);

// Paints a view's own content (not its background, layer or subviews, which
// the walk paints). Bounds are (0, 0, width, height) of the view's frame.
using Drawer = void (*)(Painter& painter, rt::id view, const cg::CGRect& bounds);

// Where a drawer paints: the view's own content, before its subviews, or
// over its subviews, for what the device shows above views the class puts
// inside itself (a text field's text above its background view, a keyboard's
// keys above its backdrop).
enum class Layer { Content, Over };

// One row of the drawer table: the drawer of the views of a platform class
// (named as the platform names its stand-in) and of its subclasses, unless a
// subclass has a row of its own for that layer.
struct DrawerRow {
    std::string_view className;
    Drawer drawer;
    Layer layer = Layer::Content;
};

// Every drawer, area by area (drawers.cpp).
const std::vector<DrawerRow>& drawerTable();

// The drawers for the views of one process. A row applies to the process's
// platform class of its name (see platform::Process::platformClass), so a
// class of that name that the app defines itself gets no drawer: a drawer
// only ever sees views that answer the messages of the class it was written
// for.
class DrawerChoice {
public:
    DrawerChoice(const platform::Process& process, const std::vector<DrawerRow>& rows);
    // The drawer of the most derived class of view that has one for layer;
    // null when none has.
    Drawer find(rt::id view, Layer layer) const;

private:
    std::unordered_map<rt::Class, Drawer> content_, over_;
};

// What a drawing acts on. The process is the one whose views are drawn: the
// device draws an app's views in the app's own process, so the drawers'
// sends run there (it is the running process while the drawing lasts), and
// drawers are chosen among the classes of its runtime. The recorder, when
// given, notes every line of text drawn straight into the image.
struct DrawContext {
    platform::Process& process;
    TextRecorder* recorder = nullptr;
};

// Draws root (a view of the context's process, placed at its frame) and its
// subviews into cr, whose user space is the screen's points (top left origin),
// then the status bar when asked for. Throws std::invalid_argument for a root
// of another process.
void drawScreen(const DrawContext& context, cairo_t* cr, rt::id root, const Screen& screen);

// A new ARGB32 image of the screen at its scale with the tree drawn.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
Surface renderScreen(const DrawContext& context, rt::id root, const Screen& screen);

// What the recorder notes (see tools/palette/drawn_contrast.h, which measures it).
using DrawnText = palette::DrawnText;
using DrawnShape = palette::DrawnShape;

class TextRecorder {
public:
    const std::vector<DrawnText>& texts() const { return texts_; }
    void record(DrawnText text) { texts_.push_back(std::move(text)); }
    const std::vector<DrawnShape>& shapes() const { return shapes_; }
    void record(DrawnShape shape) { shapes_.push_back(std::move(shape)); }

private:
    std::vector<DrawnText> texts_;
    std::vector<DrawnShape> shapes_;
};

}  // namespace render
