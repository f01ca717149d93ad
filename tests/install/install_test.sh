#!/usr/bin/env bash
# The tool as installed: into a throwaway prefix that is then moved, its manual
# page, its bash and zsh completion, and the Debian package.
#   install_test.sh CASE     CASE: prefix, manual, bash, zsh or package
# The environment names the build: TINTARA_BUILD (the build folder),
# TINTARA_TOOL (the built tool), TINTARA_VERSION, CMAKE_COMMAND, CPACK_COMMAND.
set -euo pipefail
case_name=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tintara-install-test.XXXXXX")
trap 'rm -rf -- "$scratch"' EXIT
# The user's own device and cache stay inside this run.
export XDG_DATA_HOME=$scratch/data XDG_CACHE_HOME=$scratch/cache
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect_same WHAT WANT GOT: the two word lists hold the same words.
expect_same() {
  local want got
  want=$(tr ' ' '\n' <<<"$2" | sed '/^$/d' | sort -u | tr '\n' ' ')
  got=$(tr ' ' '\n' <<<"$3" | sed '/^$/d' | sort -u | tr '\n' ' ')
  [[ "$want" == "$got" ]] || fail "$1: want [$want], got [$got]"
}

# A prefix installed with cmake --install, then moved whole.
installed_prefix() {
  "$CMAKE_COMMAND" --install "$TINTARA_BUILD" --prefix "$scratch/first" >"$scratch/install.log" ||
    { cat "$scratch/install.log" >&2; exit 1; }
  mv "$scratch/first" "$scratch/moved"
  echo "$scratch/moved"
}

# The default preview as the build's own tool draws it.
reference_preview() {
  mkdir -p "$scratch/reference"
  (cd "$scratch/reference" && "$TINTARA_TOOL" preview --fresh -o reference.png >/dev/null 2>&1)
  echo "$scratch/reference/reference.png"
}

# Every library the program loads that is one of ours comes from PREFIX.
check_own_libraries_from() {
  local prefix=$1 program=$2 lib path count=0
  while read -r lib path; do
    [[ "$(readlink -f "$path")" == "$prefix/lib/tintara/"* ]] || fail "$program loads $lib from $path, outside $prefix"
    count=$((count + 1))
  done < <(ldd "$program" | awk '$1 ~ /tintara/ || $1 ~ /Tintara/ { print $1, $3 }')
  ((count > 0)) || fail "$program loads none of our libraries"
}

# The installed tool, run from another folder, draws the same picture as the
# build's tool, and the devices it makes link the tweak and the settings bundle
# from the moved prefix, not from the build folder.
test_prefix() {
  local prefix tool
  prefix=$(installed_prefix)
  tool=$prefix/bin/tintara
  [[ -x $tool ]] || fail "no $tool"
  for f in lib/tintara/libTintara.so lib/tintara/TintaraPreferences.bundle/libTintaraPreferences.so \
           lib/tintara/TintaraPreferences.bundle/Resources/TintaraPreferences.plist \
           lib/tintara/libtintara_platform.so share/man/man1/tintara.1 \
           share/bash-completion/completions/tintara share/zsh/site-functions/_tintara; do
    [[ -f $prefix/$f ]] || fail "not installed: $f"
  done
  local stray
  stray=$(cd "$prefix" && find . -type f \( -name '*.a' -o -name '*.h' -o -name '*.cmake' \))
  [[ -z $stray ]] || fail "installed what is only for building: $stray"
  check_own_libraries_from "$prefix" "$tool"
  check_own_libraries_from "$prefix" "$prefix/lib/tintara/TintaraPreferences.bundle/libTintaraPreferences.so"
  [[ "$("$tool" --version)" == "tintara $TINTARA_VERSION" ]] || fail "--version: $("$tool" --version)"

  mkdir -p "$scratch/elsewhere"
  local ref
  ref=$(reference_preview)
  (cd "$scratch/elsewhere" && "$tool" preview -o x.png >"$scratch/preview.out" 2>&1) || fail "preview: $(cat "$scratch/preview.out")"
  cmp -s "$ref" "$scratch/elsewhere/x.png" || fail "the installed tool's preview differs from the build's"

  # A device made by the installed tool, then used after the prefix moved again.
  (cd "$scratch/elsewhere" && "$tool" pane --root "$scratch/device" -o pane.png >/dev/null) || fail "pane"
  local tweak=$scratch/device/Library/MobileSubstrate/DynamicLibraries/Tintara.dylib
  local bundle=$scratch/device/Library/PreferenceBundles/TintaraPreferences.bundle/TintaraPreferences
  [[ "$(readlink "$tweak")" == "$prefix/lib/tintara/libTintara.so" ]] || fail "tweak linked to $(readlink "$tweak")"
  [[ "$(readlink "$bundle")" == "$prefix/lib/tintara/TintaraPreferences.bundle/libTintaraPreferences.so" ]] ||
    fail "settings bundle linked to $(readlink "$bundle")"
  mv "$prefix" "$scratch/again"
  (cd "$scratch/elsewhere" && "$scratch/again/bin/tintara" preview --root "$scratch/device" -o again.png \
     >"$scratch/again.out" 2>&1) || fail "preview after the second move: $(cat "$scratch/again.out")"
  cmp -s "$ref" "$scratch/elsewhere/again.png" || fail "the preview after the second move differs"
  [[ "$(readlink "$tweak")" == "$scratch/again/lib/tintara/libTintara.so" ]] ||
    fail "the device's tweak link was not moved along: $(readlink "$tweak")"
  grep -qF "tintara: notice: $tweak led to $prefix/lib/tintara/libTintara.so, which is gone; it now leads to $scratch/again/" \
    "$scratch/again.out" || fail "no notice of the link moved along: $(cat "$scratch/again.out")"
  (cd "$scratch/elsewhere" && "$scratch/again/bin/tintara" pane --root "$scratch/device" -o pane2.png >/dev/null) ||
    fail "pane after the second move"
  cmp -s "$scratch/elsewhere/pane.png" "$scratch/elsewhere/pane2.png" || fail "the pane after the second move differs"
}

# Text with every run of white space made one space.
squeezed() { tr -s ' \t\n' '   ' | sed 's/^ //; s/ $//'; }

# The descriptions a help text gives its options and commands, one a line.
help_descriptions() {
  awk '
    /^[A-Z][a-z ]*:$/ { section = $0; next }
    section == "Options:" || section == "Positionals:" || section == "Subcommands:" {
      if (match($0, /^ +[^ ]/) && RLENGTH > 30) { sub(/^ +/, ""); print; next }  # under a long name
      if ($0 ~ /^  [^ ].*[^ ]  +[^ ]/) { sub(/^  [^ ]+( [^ ]+)*  +/, ""); print }
    }'
}

# The command words below a help text ("Subcommands:").
help_commands() {
  awk '/^[A-Z][a-z ]*:$/ { section = $0; next } section == "Subcommands:" && /^  [^ ]/ { print $1 }'
}

# The manual page renders without a warning, holds every description that
# `tintara COMMAND --help` prints (and the closing sections of `tintara --help`),
# and `tintara help COMMAND` prints exactly what `tintara COMMAND --help` does.
test_manual() {
  local prefix page text
  prefix=$(installed_prefix)
  page=$prefix/share/man/man1/tintara.1
  local warnings
  warnings=$(LC_ALL=C groff -man -ww -z "$page" 2>&1) || fail "groff failed"
  [[ -z $warnings ]] || fail "groff warns: $warnings"
  text=$(LC_ALL=C MANWIDTH=80 man -l "$page" 2>"$scratch/man.err" | col -b | squeezed)
  [[ ! -s "$scratch/man.err" ]] || fail "man -l: $(cat "$scratch/man.err")"
  [[ $text == *"TINTARA(1)"*"NAME tintara - "* ]] || fail "the page has no NAME section: ${text:0:200}"

  local tool=$prefix/bin/tintara checked=0 words sub desc
  local -a commands=()
  while read -r words; do commands+=("$words"); done < <("$tool" --help | help_commands)
  ((${#commands[@]} > 10)) || fail "too few commands in --help: ${commands[*]}"
  for words in "${commands[@]}"; do
    while read -r sub; do commands+=("$words $sub"); done < <("$tool" $words --help | help_commands)
  done
  for words in "" "${commands[@]}"; do
    # shellcheck disable=SC2086  # the words of a command
    diff <("$tool" help $words) <("$tool" $words --help) >/dev/null || fail "tintara help $words differs from --help"
    while read -r desc; do
      desc=$(squeezed <<<"$desc")
      [[ $text == *"$desc"* ]] || fail "the manual page lacks \"$desc\" (from tintara $words --help)"
      checked=$((checked + 1))
    done < <("$tool" $words --help | help_descriptions)
    [[ -z $words ]] && continue
    # The command's own description, the first line of its help.
    desc=$("$tool" $words --help | head -1 | squeezed)
    [[ $text == *"$desc"* ]] || fail "the manual page lacks \"$desc\" (tintara $words)"
  done
  # The closing sections: exit status, environment, files.
  for desc in "the work failed: an unreadable or refused file" "XDG_DATA_HOME" "PREFIX/lib/tintara/libTintara.so"; do
    [[ "$("$tool" --help)" == *"$desc"* ]] || fail "tintara --help lacks \"$desc\""
    [[ $text == *"$desc"* ]] || fail "the manual page lacks \"$desc\""
  done
  [[ $text == *"EXIT STATUS 0 done 1 the work failed"* ]] || fail "no EXIT STATUS section"
  ((checked > 60)) || fail "only $checked descriptions compared"
  [[ "$("$tool" help no-such 2>&1 >/dev/null; echo " status $?")" == "tintara: no command no-such"*" status 2" ]] ||
    fail "tintara help no-such is not a usage error"
}

# What bash completes for the words typed (the last one being completed), one a line.
bash_completes() {
  local script=$1
  shift
  (cd "$scratch/empty" && bash --norc --noprofile -c '
    source "$1"; shift
    [[ "$(complete -p tintara)" == "complete -F _tintara tintara" ]] || { echo "not registered" >&2; exit 1; }
    COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _tintara
    printf "%s\n" "${COMPREPLY[@]}"' bash "$script" "$@")
}

known_commands() { "$1" --help | help_commands | tr '\n' ' '; }
scene_names() { "$1" list scenes --json | grep -o '"name": *"[^"]*"' | sed 's/.*"\([^"]*\)"$/\1/' | tr '\n' ' '; }
app_ids() { "$1" list apps --root "$2" --json | grep -o '"bundleIdentifier": *"[^"]*"' | sed 's/.*"\([^"]*\)"$/\1/' | tr '\n' ' '; }
starting() { tr ' ' '\n' <<<"$2" | grep "^$1" | tr '\n' ' ' || true; }

# bash completes commands, options (also those of the command above), values
# with choices, built-in scene names and the installed apps' identifiers.
test_bash() {
  local prefix tool script
  prefix=$(installed_prefix)
  tool=$prefix/bin/tintara
  script=$prefix/share/bash-completion/completions/tintara
  mkdir -p "$scratch/empty"
  local scenes apps
  scenes=$(scene_names "$tool")
  apps=$(app_ids "$tool" "$scratch/device")
  [[ $scenes == *springboard-hud* && $apps == *com.apple.MobileSMS* ]] || fail "no scenes or apps listed"
  # A case: what is typed (the last word being completed) | what it completes to.
  local cases=(
    "tintara ''|$(known_commands "$tool")"
    "tintara pre|presets preview"
    "tintara preview --scene ''|$scenes"
    "tintara preview --scene springboard-h|springboard-home springboard-hud"
    "tintara run --json --scene gen|$(starting gen "$scenes")"
    "tintara preview --root $scratch/device --app ''|$apps"
    "tintara preview --app com.apple.Mobile|com.apple.MobileAddressBook com.apple.MobileSMS"
    "tintara explain --root $scratch/no/such/device --app com.apple.Mobile|com.apple.MobileAddressBook com.apple.MobileSMS"
    "tintara preview --a|--app"
    "tintara preview --fr|--fresh --from-image"
    "tintara settings get --r|--root"
    "tintara settings ''|get set unset"
    "tintara presets --root $scratch/device ''|list save load delete"
    "tintara help presets ''|list save load delete"
    "tintara help pr|presets preview"
    "tintara list ''|scenes apps settings"
    "tintara pane --page o|overrides"
    "tintara settings set prim|primary"
  )
  local c typed want
  for c in "${cases[@]}"; do
    typed=${c%%|*}
    want=${c#*|}
    eval "local -a words=($typed)"
    words[0]=$tool
    expect_same "bash: $typed" "$want" "$(bash_completes "$script" "${words[@]}" | tr '\n' ' ')"
  done
  [[ ! -e $scratch/no ]] || fail "completing an app made a device"
  # A scene file whose name has a space is one word.
  mkdir -p "$scratch/files"
  touch "$scratch/files/my scene.json" "$scratch/files/notes.txt"
  local got
  got=$(bash_completes "$script" "$tool" preview --scene "$scratch/files/")
  [[ $got == "$scratch/files/my scene.json" ]] || fail "bash: scene files under $scratch/files: [$got]"
}

# zsh (when installed) completes through compinit as a user's shell would,
# driven in a pseudo-terminal; compadd is wrapped to print what is offered.
test_zsh() {
  if ! command -v zsh >/dev/null; then
    echo "zsh is not installed (scripts/setup.sh --test installs it)"
    exit 77
  fi
  local prefix
  prefix=$(installed_prefix)
  mkdir -p "$scratch/empty"
  cat >"$scratch/drive.zsh" <<'EOF'
zmodload zsh/zpty
zpty z zsh -f -i
zpty -w z "PS1='> '; fpath=($1 \$fpath); path=($2 \$path); autoload -U compinit; compinit -u -D; cd $4"
# The marker is split where it is typed, so the echo of this line is no hit.
zpty -w z 'compadd() { local -a hits; builtin compadd -O hits "$@"; (( $#hits )) && print -r -l -- "<h""it>"${^hits}; builtin compadd "$@" }'
zpty -w -n z "$3"$'\t'
out='' quiet=0
for i in {1..300}; do
  sleep 0.1
  if zpty -r -t z line; then
    out+=$line; quiet=0
    while zpty -r -t z line; do out+=$line; done
  elif [[ $out == *'<hit>'* ]] && ((++quiet >= 10)); then
    break
  fi
done
zpty -d z
print -r -- "$out" | tr -d '\r' | grep -a -o '<hit>[^[:space:]<"]*' | sed 's/^<hit>//' | sed '/^$/d' | sort -u
EOF
  local cases=(
    "tintara pre|presets preview"
    "tintara preview --scene springboard-h|springboard-home springboard-hud"
    "tintara preview --app com.apple.Mobile|com.apple.MobileAddressBook com.apple.MobileSMS"
    "tintara settings g|get"
    "tintara preview --fr|--fresh --from-image"
  )
  local c typed want
  for c in "${cases[@]}"; do
    typed=${c%%|*}
    want=${c#*|}
    expect_same "zsh: $typed" "$want" \
      "$(timeout 60 zsh -f "$scratch/drive.zsh" "$prefix/share/zsh/site-functions" "$prefix/bin" "$typed" "$scratch/empty" | tr '\n' ' ')"
  done
}

# The Debian package: its dependencies cover every library its programs link
# that is not its own, and unpacked into a throwaway root it works.
test_package() {
  local deb
  (cd "$TINTARA_BUILD" && "$CPACK_COMMAND" --config "$TINTARA_BUILD/CPackConfig.cmake" -G DEB -B "$scratch/package" \
     >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log" >&2; exit 1; }
  deb=$(ls "$scratch"/package/tintara_"$TINTARA_VERSION"_*.deb)
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  [[ "$(dpkg-deb -f "$deb" Package)" == tintara && "$(dpkg-deb -f "$deb" Version)" == "$TINTARA_VERSION" ]] ||
    fail "package name or version"
  [[ $depends == *fonts-dejavu-core* ]] || fail "no font in Depends: $depends"

  local root=$scratch/root
  dpkg -x "$deb" "$root"
  for f in usr/bin/tintara usr/lib/tintara/libTintara.so usr/share/man/man1/tintara.1 \
           usr/share/bash-completion/completions/tintara usr/share/zsh/vendor-completions/_tintara; do
    [[ -e $root/$f ]] || fail "not in the package: /$f"
  done
  # Each library the packaged programs link directly, but our own, belongs to a package named in Depends.
  local depended  # the package names, one a line, without versions or alternatives
  depended=$(sed 's/([^)]*)//g; s/|/,/g; s/ //g' <<<"$depends" | tr ',' '\n')
  local elf lib path owner
  while read -r elf; do
    while read -r lib path; do
      [[ $lib == lib*tintara* || $lib == libTintara* ]] && continue
      owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -1 | cut -d: -f1) || true
      [[ -n $owner ]] || owner=$(dpkg -S "$path" 2>/dev/null | head -1 | cut -d: -f1) || true
      [[ -n $owner ]] || { fail "no package owns $path ($lib, needed by $elf)"; continue; }
      grep -qxF "$owner" <<<"$depended" ||
        fail "$lib (from $owner, needed by ${elf#"$root"}) is not in Depends: $depends"
    done < <(join <(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort) \
                  <(ldd "$elf" | awk '$2 == "=>" && $3 ~ /^\// { print $1, $3 }' | sort))
  done < <(find "$root" -type f \( -name '*.so' -o -path '*/bin/*' \))

  local tool=$root/usr/bin/tintara ref
  [[ "$("$tool" --version)" == "tintara $TINTARA_VERSION" ]] || fail "packaged --version"
  check_own_libraries_from "$root/usr" "$tool"
  ref=$(reference_preview)
  mkdir -p "$scratch/elsewhere"
  (cd "$scratch/elsewhere" && "$tool" preview -o x.png >"$scratch/preview.out" 2>&1) ||
    fail "packaged preview: $(cat "$scratch/preview.out")"
  cmp -s "$ref" "$scratch/elsewhere/x.png" || fail "the packaged tool's preview differs from the build's"
}

"test_$case_name"
if ((failures)); then
  echo "$case_name: $failures failures" >&2
  exit 1
fi
echo "$case_name: passed"
