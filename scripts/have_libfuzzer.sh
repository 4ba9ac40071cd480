#!/usr/bin/env bash
# Succeeds when clang++ can build a libFuzzer target here (compiler and fuzzer runtime present).
set -u
command -v clang++ >/dev/null 2>&1 || exit 1
out=$(mktemp) || exit 1
trap 'rm -f "$out"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
  clang++ -x c++ -fsanitize=fuzzer,address,undefined - -o "$out" >/dev/null 2>&1
