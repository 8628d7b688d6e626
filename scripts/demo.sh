#!/usr/bin/env bash
# The main job, headless, on the shipped demo data: generate one virtual user
# model (stroke, glaucoma, age-related hearing loss at 70, mild cognitive
# impairment, for 50 % of users) and say where it went.
set -euo pipefail
BIN=${1:-build/bin}
echo "demo: usergen --batch: stroke, glaucoma, presbycusis at 70, mild cognitive impairment, 50 % of users"
exec "$BIN/usergen" --batch --motor Stroke --vision Glaucoma --hearing "Presbycusis 70" \
     --cognitive "Mild Cognitive Impairment" --percent 50 \
     --anthropometric "./Data/Anthropometric Models/Anthropometric_Adult_Man.usi" \
     --output "./Data/Exported Models/demo_user.usi"
