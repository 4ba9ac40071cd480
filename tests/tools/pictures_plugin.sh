#!/bin/bash
# The pictures' plug-in: a calculation loads no picture library, a plot opens the plug-in, an
# installed trafo-calc finds its installed plug-in (and says which file is missing without it),
# and where the program's own folder cannot be read the plug-in is the installation's, never one
# found from the current folder.
#   pictures_plugin.sh TRAFO_CALC BUILD_DIR INSTALLED_PLUGIN_DIR CXX
set -u
calc=$(realpath "$1") build=$(realpath "$2") installed_dir=$3 cxx=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
pictures='cairo|plplot|pango|X11|trafo-pictures'

# What the dynamic loader opens, as it reports it.
loaded() { (cd "$scratch" && LD_DEBUG=files "$@" 2>&1 >/dev/null | grep -E 'file=.*\[0\];  (needed|dynamically loaded)'); }

opened=$(loaded "$calc") || fail "trafo-calc did not run under LD_DEBUG"
echo "$opened" | grep -Eq "$pictures" && fail "a calculation loads pictures: $(echo "$opened" | grep -E "$pictures")"
opened=$(loaded "$calc" --version)
echo "$opened" | grep -Eq "$pictures" && fail "--version loads pictures"
opened=$(loaded "$calc" --sweep F=1000,2000 --plot "$scratch/p.svg")
echo "$opened" | grep -q 'trafo-pictures.so' || fail "a plot did not open the plug-in: $opened"
[ -s "$scratch/p.svg" ] || fail "no plot from the build tree"

cmake --install "$build" --prefix "$scratch/prefix" --component trafo-calc >/dev/null || fail "cmake --install"
installed=$scratch/prefix/bin/trafo-calc
"$installed" --sweep F=1000,2000 --plot "$scratch/installed.png" >/dev/null || fail "installed plot"
[ -s "$scratch/installed.png" ] || fail "no plot from the installed program"
"$installed" --drawing "$scratch/installed.pdf" >/dev/null || fail "installed drawing"
plugin=$(find "$scratch/prefix" -name trafo-pictures.so)
[ -n "$plugin" ] || fail "the plug-in is not installed"
mv "$plugin" "$plugin.away"
err=$("$installed" --drawing "$scratch/none.svg" 2>&1 >/dev/null)
status=$?
[ $status = 1 ] || fail "without the plug-in: exit $status, not 1"
case $err in *"$plugin"*) ;; *) fail "the message does not name the plug-in: $err" ;; esac
[ -e "$scratch/none.svg" ] && fail "a picture without the plug-in"
"$installed" >/dev/null || fail "a calculation needs the plug-in"

# Without /proc (as in a chroot or a sandbox; here a private mount namespace whose /proc is an
# empty folder, which needs root), a library at ../lib/trafo/trafo-pictures.so beside the current
# folder is not run: the plug-in is looked for in the installation's absolute folder only.
if [ "$(id -u)" = 0 ] && command -v unshare >/dev/null; then
  mkdir -p "$scratch/cwd/here" "$scratch/cwd/lib/trafo"
  printf '#include <fcntl.h>\n__attribute__((constructor)) static void ran() { open("%s", O_CREAT | O_WRONLY, 0644); }\n' \
    "$scratch/planted-ran" > "$scratch/planted.c"
  "$cxx" -x c -shared -fPIC -o "$scratch/cwd/lib/trafo/trafo-pictures.so" "$scratch/planted.c" ||
    fail "the planted library did not build"
  err=$(cd "$scratch/cwd/here" && unshare -m --propagation private \
          sh -c 'mount -t tmpfs none /proc && exec "$0" --drawing d.svg' "$calc" 2>&1)
  [ -e "$scratch/planted-ran" ] && fail "a library from the current folder ran: $err"
  if [ ! -e "$installed_dir/trafo-pictures.so" ]; then
    case $err in
      *"/proc/self/exe"*"$installed_dir/trafo-pictures.so"*) ;;
      *) fail "without /proc the message does not say why and where: $err" ;;
    esac
  fi
fi
echo "ok"
