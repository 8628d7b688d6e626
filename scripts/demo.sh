#!/usr/bin/env bash
# The main job, headless, on the shipped demo data: generate one virtual user
# model and say where it went.
set -euo pipefail
BIN=${1:-build/bin}
if "$BIN/usergen" --help 2>/dev/null | grep -q -- '--batch'; then
  exec "$BIN/usergen" --batch --motor Stroke --vision Glaucoma --hearing "Presbycusis 70" \
       --cognitive "Mild Cognitive Impairment" --percent 50 \
       --output "./Data/Exported Models/demo_user.usi"
fi
echo "demo: the headless generator is not available yet in this build; nothing was generated."
