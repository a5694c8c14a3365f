#!/usr/bin/env bash
# Installs the build into a temporary prefix, validates the desktop entry and the AppStream
# metainfo, checks the installed files, starts the editor the way the desktop menu does, and
# checks that the launcher's failures reach its error box.
#   install_test.sh CMAKE BUILD_DIR SOURCE_DIR editor|check-only
set -euo pipefail
cmake=$1 build=$2 source=$3 installed=$4
app_id=io.github.raybench.raybench2

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

tmp=$(mktemp -d)
running=()
mounted=()
cleanup() {
    for pid in "${running[@]}"; do kill "$pid" 2>/dev/null || true; done
    for folder in "${mounted[@]}"; do umount "$folder" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT

# A prefix with a space, a quote and a dollar sign: every path must stay one quoted word.
prefix="$tmp/pre fix'\$x"
"$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" || {
    cat "$tmp/install.log" >&2
    echo "FAIL: cmake --install" >&2
    exit 1
}

[ -x "$prefix/bin/raybench2-check" ] || fail "bin/raybench2-check not installed"
[ -x "$prefix/bin/raybench2-generate" ] || fail "bin/raybench2-generate not installed"
if [ "$installed" != editor ]; then
    [ ! -e "$prefix/bin/raybench2" ] || fail "bin/raybench2 installed without the editor built"
    [ ! -e "$prefix/share/applications" ] || fail "a menu entry installed without the editor"
    exit $((failures > 0))
fi

for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
done

entry="$prefix/share/applications/$app_id.desktop"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
appstreamcli validate --no-net "$metainfo" >"$tmp/appstream.log" || {
    cat "$tmp/appstream.log" >&2
    fail "appstreamcli validate $metainfo"
}

# --- The installed files ------------------------------------------------------------------------
for program in raybench2 raybench2-launcher; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program not installed as a program"
done
cmp -s "$source/assets/Tile.bmp" "$prefix/share/raybench2/Tile.bmp" || fail "share/raybench2/Tile.bmp is not ours"
grep -qx "Icon=$app_id" "$entry" || fail "the menu entry does not name the icon $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not name the menu entry $app_id.desktop"
[ -s "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "no scalable icon"
png_size() {  # width x height from a PNG's header
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}
for size in 48 128; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    if [ ! -f "$icon" ]; then
        fail "no ${size}px icon"
    elif [ "$(png_size "$icon")" != "${size}x${size}" ]; then
        fail "the ${size}px icon is $(png_size "$icon")"
    fi
done

# --- The menu entry's command, as the desktop runs it --------------------------------------------
# The Exec value: first the escapes of a string value, then quoted arguments, where inside
# double quotes a backslash escapes ", `, $ and \; "%%" is a literal percent sign.
exec_line=$(sed -n '/^\[Desktop Entry\]/,/^\[/ s/^Exec=//p' "$entry")
value="" i=0
while [ $i -lt ${#exec_line} ]; do
    c=${exec_line:i:1}
    if [ "$c" = '\' ]; then
        i=$((i + 1))
        case ${exec_line:i:1} in s) c=' ' ;; n) c=$'\n' ;; t) c=$'\t' ;; r) c=$'\r' ;; *) c=${exec_line:i:1} ;; esac
    fi
    value+=$c
    i=$((i + 1))
done
command=() word="" quoted=0 started=0 i=0
while [ $i -lt ${#value} ]; do
    c=${value:i:1}
    if [ $quoted = 1 ]; then
        if [ "$c" = '\' ]; then
            i=$((i + 1))
            c=${value:i:1}
        elif [ "$c" = '"' ]; then
            quoted=0 c=""
        fi
        word+=$c
    elif [ "$c" = '"' ]; then
        quoted=1 started=1
    elif [ "$c" = ' ' ]; then
        [ $started = 1 ] && command+=("$word")
        word="" started=0
    elif [ "$c" = '%' ]; then
        i=$((i + 1))
        [ "${value:i:1}" = % ] || fail "unexpected field code %${value:i:1} in Exec"
        word+=% started=1
    else
        word+=$c started=1
    fi
    i=$((i + 1))
done
[ $started = 1 ] && command+=("$word")
if [ "${#command[@]}" != 1 ] || [ "${command[0]}" != "$prefix/bin/raybench2-launcher" ]; then
    fail "Exec runs (${command[*]}), not the installed launcher"
    exit 1
fi

# Tile.bmp of our own that differs from the shipped one in its last pixel byte.
own_tile="$tmp/own-tile.bmp"
cp "$source/assets/Tile.bmp" "$own_tile"
printf '\x01' | dd of="$own_tile" bs=1 seek=$(($(stat -c %s "$own_tile") - 1)) conv=notrunc status=none

# One start from the menu: name, HOME, XDG_DATA_HOME ("-" for unset), the levels folder it must
# use, and whether a Tile.bmp of the designer's own is there before.
run_case() {
    local name=$1 home=$2 xdg=$3 levels=$4 own=$5
    local log="$tmp/$name.log" environment=(HOME="$home" QT_QPA_PLATFORM=offscreen)
    mkdir -p "$home"
    if [ "$xdg" = - ]; then
        environment=(-u XDG_DATA_HOME "${environment[@]}")
    else
        environment+=(XDG_DATA_HOME="$xdg")
    fi
    if [ "$own" = own ]; then
        mkdir -p "$levels"
        cp "$own_tile" "$levels/Tile.bmp"
    fi
    # The window runs until closed; timeout only bounds a launcher that hangs.
    (cd "$tmp/start" && exec env "${environment[@]}" timeout 120 "${command[@]}") >"$log" 2>&1 &
    local pid=$!
    running+=("$pid")
    local waited=0
    while [ ! -e "$levels/map.RBM" ] && kill -0 "$pid" 2>/dev/null && [ $waited -lt 600 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    # The launcher execs the editor, so timeout's child is the editor, in the levels folder.
    local child editor="" folder=""
    child=$(cat "/proc/$pid/task/$pid/children" 2>/dev/null || true)
    if [ -n "$child" ]; then
        editor=$(readlink "/proc/${child%% *}/exe" || true)
        folder=$(readlink "/proc/${child%% *}/cwd" || true)
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true

    [ -d "$levels" ] || { fail "$name: no levels folder $levels"; cat "$log" >&2; return; }
    [ "$editor" = "$prefix/bin/raybench2" ] || fail "$name: the running program is '$editor', not the editor"
    [ "$folder" = "$levels" ] || fail "$name: the editor works in '$folder', not in $levels"
    if [ "$own" = own ]; then
        cmp -s "$own_tile" "$levels/Tile.bmp" || fail "$name: the designer's own Tile.bmp was replaced"
    else
        cmp -s "$source/assets/Tile.bmp" "$levels/Tile.bmp" || fail "$name: the levels folder lacks our Tile.bmp"
    fi
    if [ ! -f "$levels/map.RBM" ]; then
        fail "$name: no map.RBM in $levels"
        cat "$log" >&2
    elif [ -s "$levels/map.RBM" ]; then
        fail "$name: map.RBM is not empty"
    fi
}

mkdir -p "$tmp/start"
home="$tmp/home of designer"
odd="$tmp/da'ta \"\$(touch $tmp/ran)\`touch $tmp/ran\`"
run_case unset "$home" - "$home/.local/share/raybench2" shipped
run_case empty "$home-2" "" "$home-2/.local/share/raybench2" shipped
run_case relative "$home-3" "relative/data" "$home-3/.local/share/raybench2" shipped
run_case quotes "$tmp/home" "$odd" "$odd/raybench2" shipped
run_case own-tile "$tmp/home" "$tmp/own data" "$tmp/own data/raybench2" own
[ ! -e "$tmp/ran" ] || fail "text from XDG_DATA_HOME was run as a command"
[ ! -e "$tmp/start/relative" ] || fail "a relative XDG_DATA_HOME was used"

# --- Starts from the menu that cannot prepare the levels folder ----------------------------------
# The launcher shows why in the editor's error box and starts no editor. The box's seam prints its
# title and text to standard error instead of waiting for a click.
#   fail_case NAME MESSAGE [env arguments...]
fail_case() {
    local name=$1 message=$2
    shift 2
    local log="$tmp/$name.log" status=0
    (cd "$tmp/start" && exec env "$@" QT_QPA_PLATFORM=offscreen RB_ERROR_BOX_TO_STDERR=1 timeout 60 "${command[@]}") \
        >"$log" 2>&1 || status=$?
    [ "$status" = 1 ] || fail "$name: the launcher ended with status $status, not 1"
    grep -qxF "[error box] raybench2-launcher: $message" "$log" || {
        fail "$name: the error box did not say: $message"
        cat "$log" >&2
    }
}

touch "$tmp/data-file"
fail_case data-is-a-file "Nie można utworzyć folderu na poziomy '$tmp/data-file/raybench2': Not a directory." \
    HOME="$home" XDG_DATA_HOME="$tmp/data-file"

mkdir -p "$tmp/taken"
touch "$tmp/taken/raybench2"
fail_case file-in-its-place "Nie można utworzyć folderu na poziomy '$tmp/taken/raybench2': Not a directory." \
    HOME="$home" XDG_DATA_HOME="$tmp/taken"

# Permissions do not stop root, a read-only file system does.
mkdir -p "$tmp/read-only"
if [ "$(id -u)" = 0 ]; then
    if mount -t tmpfs -o ro,size=16k tmpfs "$tmp/read-only" 2>/dev/null; then
        mounted+=("$tmp/read-only")
        fail_case read-only "Nie można utworzyć folderu na poziomy '$tmp/read-only/raybench2': Read-only file system." \
            HOME="$home" XDG_DATA_HOME="$tmp/read-only"
    else
        echo "SKIP: read-only: root cannot mount a read-only tmpfs here, and permissions do not stop root" >&2
    fi
else
    chmod a-w "$tmp/read-only"
    fail_case read-only "Nie można utworzyć folderu na poziomy '$tmp/read-only/raybench2': Permission denied." \
        HOME="$home" XDG_DATA_HOME="$tmp/read-only"
    chmod u+w "$tmp/read-only"
fi

fail_case no-home "Nie ma gdzie zapisywać poziomów: zmienna HOME nie wskazuje folderu, a XDG_DATA_HOME nie jest ustawiona." \
    -u HOME -u XDG_DATA_HOME

shipped="$prefix/share/raybench2/Tile.bmp"
mv "$shipped" "$tmp/shipped-tile"
fail_case no-shipped-tile \
    "Nie można skopiować pliku Tile.bmp z '$shipped' do folderu '$tmp/no-tile/raybench2': No such file or directory." \
    HOME="$home" XDG_DATA_HOME="$tmp/no-tile"
mv "$tmp/shipped-tile" "$shipped"
[ -z "$(ls -A "$tmp/no-tile/raybench2")" ] || fail "no-shipped-tile: the levels folder holds $(ls -A "$tmp/no-tile/raybench2")"

# The SVG writer and the printer are modules loaded on first use: they are installed, and the
# installed renderer loads its own copy, not the build tree's.
for module in raybench2-svg raybench2-print; do
    [ -n "$(find "$prefix" -path "*/lib*/raybench2/$module.so")" ] || fail "the module $module is not installed"
done
LD_DEBUG=files QT_QPA_PLATFORM=offscreen "$prefix/bin/raybench2-render" "$source/tests/data/worked_example.RBM" \
    "$tmp/picture.svg" 2>"$tmp/render.log" >/dev/null || fail "the installed raybench2-render cannot write SVG"
grep -q "<svg" "$tmp/picture.svg" 2>/dev/null || fail "the installed raybench2-render wrote no SVG"
grep "calling init: .*raybench2-svg.so" "$tmp/render.log" | grep -qF "$prefix/" ||
    fail "the installed raybench2-render did not load the installed SVG module: $(grep -m1 'calling init: .*raybench2-svg' "$tmp/render.log")"

[ $failures = 0 ] && echo "install: all checks passed"
exit $((failures > 0))
