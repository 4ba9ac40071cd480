#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
# Usage: deps.sh [fuzz|slurm]
set -euo pipefail
pkgs=(cmake ninja-build g++ make pkg-config libncurses-dev libgtest-dev libgmock-dev
      libbenchmark-dev libcli11-dev nlohmann-json3-dev libtbb-dev tmux python3 clang-format
      libplplot-dev plplot-driver-cairo libcairo2-dev fonts-dejavu-core libxml2-dev parallel
      gettext locales pybind11-dev python3-dev python3-pytest python3-pandas python3-matplotlib
      python3-dask python3-distributed python3-setuptools python3-wheel python3-venv python3-pip
      libnlopt-dev groff-base)
# With "fuzz" (make fuzz): also clang and its fuzzer runtime, unless a clang++ here has both.
if [ "${1:-}" = fuzz ] && ! bash "$(dirname "$0")/have_libfuzzer.sh"; then
  pkgs+=(clang libclang-rt-dev)
fi
# With "slurm" (make test-slurm): the Slurm daemons and munge, for a one-node Slurm of the test's own.
if [ "${1:-}" = slurm ]; then
  pkgs+=(slurm-wlm munge)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}"
