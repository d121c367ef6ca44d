#!/bin/sh
# scripts/run as a newcomer meets it, on a tree of its own beside the project's scripts (a small
# program called vesk, not the app, so that it builds in seconds), with apt-get and sudo on PATH
# that only note their calls: with every package installed it asks neither of them; a compile
# error shows as the compiler wrote it and fails the run; a warning does not fail it outside CI;
# the build shows on standard error and the program gets the words it was given.
set -eu
scripts=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/bin" "$work/tree/scripts" "$work/tree/src"
for tool in apt-get sudo; do
    printf '#!/bin/sh\necho "%s $*" >> "%s/called"\n' "$tool" "$work" > "$work/bin/$tool"
    chmod +x "$work/bin/$tool"
done
cp "$scripts/run" "$scripts/build" "$scripts/setup" "$work/tree/scripts/"
cat > "$work/tree/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(Stand CXX)
add_subdirectory(src)
CMAKE
cat > "$work/tree/src/CMakeLists.txt" <<'CMAKE'
add_executable(vesk main.cpp)
target_compile_options(vesk PRIVATE -Wall -Wextra $<$<BOOL:${VESK_WERROR}>:-Werror>)
CMAKE
export PATH="$work/bin:$PATH" DISPLAY=:99
unset VESK_WERROR

# A warning (an unused variable) in a program that prints its words.
cat > "$work/tree/src/main.cpp" <<'CPP'
#include <cstdio>
int main(int argc, char** argv) {
    int unused = 0;
    for (int i = 1; i < argc; ++i) std::printf("word %s\n", argv[i]);
}
CPP
"$work/tree/scripts/run" one two > "$work/ran.out" 2> "$work/ran.err" || fail "a warning stopped the run: $(cat "$work/ran.err")"
[ "$(cat "$work/ran.out")" = "$(printf 'word one\nword two')" ] || fail "the program's output: $(cat "$work/ran.out")"
grep -q "Linking CXX executable src/vesk" "$work/ran.err" || fail "the build did not show: $(cat "$work/ran.err")"
grep -q "unused variable" "$work/ran.err" || fail "the warning did not show: $(cat "$work/ran.err")"

# A compile error.
printf 'int main() { return planted_name; }\n' > "$work/tree/src/main.cpp"
if "$work/tree/scripts/run" > "$work/broken.out" 2>&1; then fail "a compile error passed: $(cat "$work/broken.out")"; fi
grep -q "main.cpp:1:.*error: .planted_name. was not declared in this scope" "$work/broken.out" ||
    fail "no compiler message: $(cat "$work/broken.out")"

[ ! -e "$work/called" ] || fail "with every package installed, scripts/setup called: $(cat "$work/called")"
echo "ok"
