#!/usr/bin/env bash
# Builds the release preset with its benchmarks and measures the game against its targets
# (one core); writes bench/results.json and prints the figures beside the targets.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
rb_install_packages
rb_build release >&2
exec python3 tools/bench.py "$@"
