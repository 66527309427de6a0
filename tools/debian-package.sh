#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-3.0-or-later
# The Debian source package built the way Debian builds it, from the
# committed tree (git archive HEAD): the upstream tarball, then
# dpkg-buildpackage -us -uc in one folder, and again in another (another
# path, time zone and umask); the .deb files of both must be byte for byte
# the same. Then lintian --pedantic on the .changes (no error, no warning),
# hardening-check on both programs and the autopkgtest with the null runner,
# which installs the package on this machine.
#
#   tools/debian-package.sh [--install-deps] [OUT_DIR]   (default build-debian)
#
# --install-deps first installs, as root, build-essential, what the checks
# use (devscripts, lintian, autopkgtest) and the Build-Depends
# (tools/setup-debian.sh --debian). The autopkgtest needs root. Exits
# non-zero on any failure; the logs stay in OUT_DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
install_deps=0
if [[ ${1:-} == --install-deps ]]; then install_deps=1; shift; fi
out=$(mkdir -p "${1:-build-debian}" && cd "${1:-build-debian}" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)

((install_deps)) && tools/setup-debian.sh --debian
for tool in dpkg-buildpackage dpkg-parsechangelog lintian hardening-check autopkgtest git; do
  command -v "$tool" >/dev/null || fail "$tool is missing: tools/debian-package.sh --install-deps installs it"
done

version=$(dpkg-parsechangelog -l debian/changelog -S Version)
upstream=${version%-*}
arch=$(dpkg --print-architecture)
[[ -z $(git status --porcelain --untracked-files=no) ]] ||
  echo "note: uncommitted changes are not in the package, built from HEAD $(git rev-parse --short HEAD)"
rm -rf "$out/first" "$out/second"
mkdir -p "$out/first" "$out/second/elsewhere"
orig=$out/first/korvanda_$upstream.orig.tar.gz
# The upstream tarball as a release tag's is: the tree at HEAD, less debian/
# (export-ignore in .gitattributes); the packaging is added to it unpacked.
git archive --format=tar --prefix="korvanda-$upstream/" HEAD | gzip -9 -n > "$orig"
tar -tzf "$orig" "korvanda-$upstream/debian" >/dev/null 2>&1 && fail "the upstream tarball holds debian/"
git archive --format=tar --prefix="korvanda-$upstream/debian/" HEAD:debian > "$out/first/debian.tar"
cp "$orig" "$out/second/elsewhere/"

# build DIR [ENV...]: unpacks the tarball in DIR and builds there.
build() {
  local dir=$1
  shift
  tar -xzf "$orig" -C "$dir"
  tar -xf "$out/first/debian.tar" -C "$dir"
  echo "== dpkg-buildpackage -us -uc in $dir/korvanda-$upstream"
  (cd "$dir/korvanda-$upstream" && env "$@" dpkg-buildpackage -us -uc -j"${JOBS:-3}") \
    >"$dir/build.log" 2>&1 || { tail -40 "$dir/build.log"; fail "dpkg-buildpackage in $dir"; }
  grep -E '^dpkg-(source|deb|genchanges|buildpackage): info' "$dir/build.log" || true
}
build "$out/first"
build "$out/second/elsewhere" TZ=UTC-14 LC_ALL=C.UTF-8 DEB_BUILD_OPTIONS="nocheck parallel=${JOBS:-3}" \
  bash -c 'umask 002; exec "$@"' umask
# The tests ran in the first build (dh_auto_test), not in the second, which
# builds the same configuration.
grep -q 'tests passed' "$out/first/build.log" || fail "no tests ran in the first build"

echo "== the two builds' packages"
debs=()
for deb in "$out"/first/*.deb; do
  name=$(basename "$deb")
  debs+=("$name")
  other=$out/second/elsewhere/$name
  [[ -f $other ]] || fail "the second build made no $name"
  sha256sum "$deb" "$other" | sed "s|$out/||"
  cmp -s "$deb" "$other" || fail "$name differs between the two builds"
done
[[ " ${debs[*]} " == *" korvanda_${version}_$arch.deb "* ]] || fail "no korvanda_${version}_$arch.deb"
[[ " ${debs[*]} " == *" korvanda-dbgsym_${version}_$arch.deb "* ]] || fail "no korvanda-dbgsym package"

changes=$out/first/korvanda_${version}_$arch.changes
echo "== lintian --pedantic -I $(basename "$changes")"
lintian --pedantic -I --fail-on error,warning "$changes" || fail "lintian"

echo "== hardening-check"
tree=$out/first/tree
rm -rf "$tree"
dpkg-deb -x "$out/first/korvanda_${version}_$arch.deb" "$tree"
# Every line must pass but one: control flow integrity needs the IBT and
# SHSTK marks on every object linked, and Debian 12's C library start files
# (Scrt1.o, crti.o, crtn.o) carry none, nor the endbr64 that IBT would need
# there; so no program built the usual way on Debian 12 has them (apt and
# ls have not either). The programs' own code is built with -fcf-protection
# all the same. Stack clash protection shows "unknown", which passes: gcc 12's
# page probe loop (sub $0x1000,%rsp; orq $0,(%rsp); cmp %r11,%rsp; jne) is
# there, in an order the tool's patterns do not look for.
hardening-check "$tree/usr/games/korvanda" "$tree/usr/games/korvanda-replay" || true
hardening-check --nocfprotection --quiet "$tree/usr/games/korvanda" "$tree/usr/games/korvanda-replay" ||
  fail "hardening-check"

echo "== the package's files"
dpkg-deb -c "$out/first/korvanda_${version}_$arch.deb" | awk '{ print $1, $6 }'

echo "== autopkgtest (null runner)"
"${sudo_cmd[@]}" autopkgtest "$changes" -- null || fail "autopkgtest"
echo "Debian package checks passed: $(basename "$changes")"
