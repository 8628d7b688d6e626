#!/usr/bin/env python3
"""Regenerate the shipped run-time configuration and demo data set.

Writes, relative to the repository root:
  Config/Orvane_Parameters.xml, Config/default_Values.ini,
  Config/disabilities_info.ini,
  Data/MSP Data/<disability>_parameters.ini,
  Data/MSP Data/<disability>/<parameter>_msp.data and _literature.data,
  Data/Generic VUM Repository/<Modality>/.../GVUM_<disability>.usi,
  Data/Anthropometric Models/*.usi and the persona documents,
  .gitkeep files in the empty folders the programs write to.

Every measured-sample file is a SYNTHETIC draw from the distribution given in
the tables below (the published figure where there is one, an assumption
otherwise; see Data/README.md). Nothing here was measured. The draws use one
fixed master seed and a per-file seed derived from the file name, so adding a
parameter does not change the other files, and running the script twice gives
byte-identical output.

Python 3 standard library only. Usage: python3 scripts/make_demo_data.py
"""

import math
import os
import random
import zlib

MASTER_SEED = 20051123
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

# ---------------------------------------------------------------------------
# Published figures. ONE table: every number below that comes from a paper or
# a standard is here, with its population and source, and nowhere else.
# "verified": False means the figure was taken from the project brief and
# could not be checked against the original on this machine (no network).
# ---------------------------------------------------------------------------
FIGURES = {
    "pd_speed": dict(mean=1.12, sd=0.15, unit="m/s", population="36 people with Parkinson's disease, comfortable walking",
                     source="Frenkel-Toledo et al. 2005, J NeuroEng Rehabil 2:23", verified=False),
    "ctl_speed": dict(mean=1.24, sd=0.18, unit="m/s", population="30 healthy older controls, comfortable walking",
                      source="Frenkel-Toledo et al. 2005, J NeuroEng Rehabil 2:23", verified=False),
    "pd_stride_length": dict(mean=1.25, sd=0.16, unit="m", population="36 people with Parkinson's disease",
                             source="Frenkel-Toledo et al. 2005, J NeuroEng Rehabil 2:23", verified=False),
    "ctl_stride_length": dict(mean=1.33, sd=0.11, unit="m", population="30 healthy older controls",
                              source="Frenkel-Toledo et al. 2005, J NeuroEng Rehabil 2:23", verified=False),
    "pd_stride_time": dict(mean=1.12, sd=0.07, unit="s", population="36 people with Parkinson's disease",
                           source="Frenkel-Toledo et al. 2005, J NeuroEng Rehabil 2:23", verified=False),
    "ctl_stride_time": dict(mean=1.08, sd=0.09, unit="s", population="30 healthy older controls",
                            source="Frenkel-Toledo et al. 2005, J NeuroEng Rehabil 2:23", verified=False),
    "pd_cadence": dict(mean=102.5, sd=13.2, unit="steps/min", population="early Parkinson's disease",
                       source="figure given in the project brief; the paper it comes from is not named there", verified=False),
    "ctl_cadence": dict(mean=113.8, sd=4.3, unit="steps/min", population="controls of the early Parkinson's group",
                        source="figure given in the project brief; the paper it comes from is not named there", verified=False),
    "stroke_speed": dict(mean=0.74, sd=0.42, unit="m/s", population="chronic stroke (small study)",
                         source="figure given in the project brief (small study, not named)", verified=False),
    "stroke_ctl_speed": dict(mean=1.26, sd=0.20, unit="m/s", population="controls of the chronic stroke study",
                             source="figure given in the project brief (small study, not named); listed for reference, "
                                    "not used (Normal takes the gait study's controls)", verified=False),
    "glaucoma_md": dict(mean=-6.7, sd=4.4, unit="dB (visual-field mean deviation)", population="120 glaucoma patients, age 64.9 +/- 9.5",
                        source="figure given in the project brief (study not named)", verified=False),
    "cataract_va": dict(mean=0.35, sd=None, unit="logMAR (corrected, before surgery)", population="cataract patients",
                        source="figure given in the project brief (study not named)", verified=False),
    "cataract_cs_area": dict(mean=1.06, sd=0.16, unit="area under the log contrast-sensitivity function", population="mild cataract",
                             source="figure given in the project brief (study not named)", verified=False),
    # ISO 7029 median hearing thresholds (dB) at 250, 500, 1000, 2000, 4000, 8000 Hz.
    "iso7029_m60": dict(values=[5, 6, 7, 12, 28, 39], unit="dB HL", population="men aged 60, otologically normal",
                        source="ISO 7029 (median), as quoted in the project brief", verified=False),
    "iso7029_f60": dict(values=[5, 6, 7, 11, 16, 26], unit="dB HL", population="women aged 60, otologically normal",
                        source="ISO 7029 (median), as quoted in the project brief", verified=False),
    "iso7029_m70": dict(values=[8, 9, 10, 19, 43, 59], unit="dB HL", population="men aged 70, otologically normal",
                        source="ISO 7029 (median), as quoted in the project brief", verified=False),
    "iso7029_f70": dict(values=[8, 9, 10, 16, 24, 41], unit="dB HL", population="women aged 70, otologically normal",
                        source="ISO 7029 (median), as quoted in the project brief", verified=False),
}


def fig(key, scale=1.0):
    f = FIGURES[key]
    return f["mean"] * scale, (f["sd"] * scale if f["sd"] is not None else None)


# ---------------------------------------------------------------------------
# Parameter names the system knows (generator binding and exporter name table)
# ---------------------------------------------------------------------------
MOTOR_NAMES = [
    "Step Length", "Step Width", "Stride Length", "Asymmetry", "Weight Shift", "Double Support",
    "Gait Cycle", "Cadence", "Velocity",
    "Knee Flexion Left", "Knee Flexion Right", "Hip Flexion Left", "Hip Extension Left",
    "Hip Flexion Right", "Hip Extension Right", "Hip Adduction Left", "Hip Adduction Right",
    "Sagittal Flexion Torso", "Lateral Flexion Torso", "Neck Flexion", "Neck Extension", "Neck Lateral",
    "Elbow Extension Left", "Elbow Extension Right", "Elbow Flexion Left", "Elbow Flexion Right",
    "Wrist Prono Left", "Wrist Prono Right", "Wrist Ulnar Left", "Wrist Radial Left",
    "Wrist Ulnar Right", "Wrist Radial Right", "Wrist Flexion Left", "Wrist Extension Left",
    "Wrist Flexion Right", "Wrist Extension Right",
    "Pull Force", "Push Force", "In Force", "Out Force", "Elbow Torque", "Shoulder Torque",
    "Fingers Extension", "Shoulder Flexion", "Shoulder Abduction", "Shoulder Rotation",
    "Knee Flexion Force", "Knee Extension Force", "Hip Flexion Torque", "Hip Extension Torque",
    "Fitts_A", "Fitts_B", "HTT_csi", "HTT_rms", "HTT_tau", "HTT_wN", "HTT_wP", "HTT_wZ",
]
VISION_NAMES = [
    "Visual Acuity", "Contrast Sensitivity", "Glare Sensitivity",
    "Spectral Sensitivity Long Value", "Spectral Sensitivity Middle Value", "Spectral Sensitivity Short Value",
    "Blind Spot Area", "Blind Spot Size", "Blind Spot Opacity", "Blind Spot Count",
]
HEARING_NAMES = ["0250Hz", "0500Hz", "1000Hz", "2000Hz", "4000Hz", "8000Hz"]
BANDS = [250, 500, 1000, 2000, 4000, 8000]

# Where a motor parameter lives in a generic model (element path below
# "motor", and whether it is written for each side). Only entries that the
# generic-model reader takes in are listed; a parameter is offered by the
# generator when its entry holds a value.
#   kind "gait":     motor/gait/<elem>
#   kind "limb":     motor/<upperLimb|lowerLimb side>/<group>/<elem>, one side
#   kind "both":     the same element on both sides
#   kind "strength": motor/strength/<elem> (sets both arms)
#   kind "neck":     motor/neck/<elem>
#   kind "dex":      motor/dexterityControl/<group>/<elem>
GVUM_BINDING = {
    "Step Length": ("gait", "stepLength"), "Step Width": ("gait", "stepWidth"),
    "Stride Length": ("gait", "strideLength"), "Asymmetry": ("gait", "asymmetry"),
    "Weight Shift": ("gait", "weightShift"), "Fingers Extension": ("gait", "weightShift"),
    "Double Support": ("gait", "doubleSupport"), "Gait Cycle": ("gait", "gaitCycle"),
    "Cadence": ("gait", "cadence"), "Velocity": ("gait", "velocity"),
    "Knee Flexion Left": ("limb", "lowerLimb", "left", "knee", "flexion"),
    "Knee Flexion Right": ("limb", "lowerLimb", "right", "knee", "flexion"),
    "Hip Flexion Left": ("limb", "lowerLimb", "left", "hip", "flexion"),
    "Hip Flexion Right": ("limb", "lowerLimb", "right", "hip", "flexion"),
    "Hip Extension Left": ("limb", "lowerLimb", "left", "hip", "extension"),
    "Hip Extension Right": ("limb", "lowerLimb", "right", "hip", "extension"),
    "Hip Adduction Left": ("limb", "lowerLimb", "left", "hip", "adduction"),
    "Hip Adduction Right": ("limb", "lowerLimb", "right", "hip", "adduction"),
    "Neck Flexion": ("neck", "flexion"), "Neck Extension": ("neck", "extension"),
    "Neck Lateral": ("neck2", "leftLateralFlexion", "rightLateralFlexion"),
    "Elbow Extension Left": ("limb", "upperLimb", "left", "elbow", "flexion"),
    "Elbow Extension Right": ("limb", "upperLimb", "right", "elbow", "flexion"),
    "Wrist Prono Left": ("limb", "upperLimb", "left", "hand", "pronation"),
    "Wrist Prono Right": ("limb", "upperLimb", "right", "hand", "pronation"),
    "Wrist Flexion Left": ("limb", "upperLimb", "left", "wrist", "flexion"),
    "Wrist Flexion Right": ("limb", "upperLimb", "right", "wrist", "flexion"),
    "Wrist Extension Left": ("limb", "upperLimb", "left", "wrist", "extension"),
    "Wrist Extension Right": ("limb", "upperLimb", "right", "wrist", "extension"),
    "Shoulder Flexion": ("both", "upperLimb", "shoulder", "flexion"),
    "Shoulder Abduction": ("both", "upperLimb", "shoulder", "abduction"),
    "Shoulder Rotation": ("both", "upperLimb", "shoulder", "internalRotation"),
    "Push Force": ("strength", "pushForce"), "Pull Force": ("strength", "pullForce"),
    "In Force": ("strength", "inForce"), "Out Force": ("strength", "outForce"),
    "Elbow Torque": ("strength", "elbowJointTorque"), "Shoulder Torque": ("strength", "shoulderJointTorque"),
    "HTT_tau": ("dex", "humanTransferFunction", "tau"), "HTT_wZ": ("dex", "humanTransferFunction", "wZ"),
    "HTT_wP": ("dex", "humanTransferFunction", "wP"), "HTT_csi": ("dex", "humanTransferFunction", "csi"),
    "HTT_wN": ("dex", "humanTransferFunction", "wN"), "HTT_rms": ("dex", "humanTransferFunction", "rms"),
    "Fitts_A": ("dex", "fittsLaw", "A"), "Fitts_B": ("dex", "fittsLaw", "B"),
}

UNITS = {
    "Step Length": "m", "Step Width": "m", "Stride Length": "m", "Asymmetry": "absolute",
    "Weight Shift": "degrees", "Fingers Extension": "degrees", "Double Support": "% gait cycle",
    "Gait Cycle": "s", "Cadence": "steps/minute", "Velocity": "cm/sec",
    "Push Force": "N", "Pull Force": "N", "In Force": "N", "Out Force": "N",
    "Elbow Torque": "Nm", "Shoulder Torque": "Nm",
    "HTT_tau": "sec", "HTT_wZ": "rad/sec", "HTT_wP": "rad/sec", "HTT_wN": "rad/sec",
    "HTT_csi": "sec", "HTT_rms": "mm", "Fitts_A": "sec", "Fitts_B": "sec/bit",
}


def unit_of(name):
    return UNITS.get(name, "degrees")


# ---------------------------------------------------------------------------
# Motor disabilities. One row per parameter:
#   (name, mean, sd, n_samples, info, literature_figure, source)
# mean/sd: the Gaussian the synthetic samples come from when info does not
#          say otherwise; n_samples 0 = no measured-sample file;
# info:    None (no information: the generator estimates the parameter by
#          regression from the samples) or a tuple
#          ("Parametric", "Gaussian", m, s) / ("Parametric", "Levy", loc, scale) /
#          ("Parametric", "Exponential", rate) / ("Parametric", "Uniform", lo, hi) /
#          ("Parametric", "Gamma", shape, scale) /
#          ("Parametric", "Gaussian Mixture", [(mean, sd, weight), ...]) /
#          ("smallSample", d1, a1, b1, d2, a2, b2, weight);
#          the samples are then drawn from that distribution;
#          ("Samples", <any of the above>) draws the samples from it but
#          writes no information (the parameter is estimated by regression);
# literature_figure: key of FIGURES (with unit scale) for a literature file;
# source:  "fig:<key>" or "assumption: <why>".
# ---------------------------------------------------------------------------
A = "assumption"
CM = 100.0  # m/s -> cm/s (the exporter writes velocity in cm/sec)

STROKE = [  # chronic hemiparetic stroke, left side paretic; 150 samples each
    ("Velocity", fig("stroke_speed", CM)[0], fig("stroke_speed", CM)[1], 150, None, ("stroke_speed", CM), "fig:stroke_speed"),
    ("Cadence", 80.0, 18.0, 150, None, None, A),
    ("Stride Length", 0.85, 0.25, 150, None, None, A),
    ("Step Length", 0.42, 0.13, 150, None, None, A),
    ("Step Width", 0.15, 0.04, 150, None, None, A),
    ("Gait Cycle", 1.45, 0.35, 150, ("smallSample", "Gaussian", 1.35, 0.25, "Gaussian", 1.9, 0.4, 0.25), None, A),
    ("Double Support", 31.0, 10.0, 150, ("Parametric", "Levy", 20.0, 5.0), None, A),
    ("Asymmetry", 1.25, 0.2, 150, None, None, A),
    ("Weight Shift", 8.0, 3.0, 150, None, None, A),
    ("Fingers Extension", 55.0, 20.0, 150, None, None, A),
    # a bimodal sample (milder and more severe paresis) left to the regression
    ("Knee Flexion Left", 83.0, 20.0, 150, ("Samples", "Gaussian Mixture", [(95.0, 12.0, 0.6), (65.0, 15.0, 0.4)]), None, A),
    ("Knee Flexion Right", 125.0, 10.0, 150, None, None, A),
    ("Hip Flexion Left", 100.0, 18.0, 150, None, None, A),
    ("Hip Flexion Right", 120.0, 12.0, 150, None, None, A),
    ("Hip Extension Left", 5.0, 3.0, 150, None, None, A),
    ("Hip Extension Right", 9.0, 3.0, 150, None, None, A),
    ("Elbow Extension Left", 120.0, 20.0, 150, None, None, A),
    ("Elbow Extension Right", 138.0, 8.0, 150, None, None, A),
    ("Wrist Prono Left", 60.0, 18.0, 150, None, None, A),
    ("Wrist Prono Right", 80.0, 8.0, 150, None, None, A),
    ("Wrist Flexion Left", 40.0, 12.0, 150, None, None, A),
    ("Wrist Flexion Right", 52.0, 7.0, 150, None, None, A),
    ("Wrist Extension Left", 27.5, 10.0, 150, ("Parametric", "Uniform", 10.0, 45.0), None, A),
    ("Wrist Extension Right", 45.0, 6.0, 150, None, None, A),
    ("Shoulder Flexion", 120.0, 25.0, 150, ("Parametric", "Gaussian", 120.0, 25.0), None, A),
    ("Shoulder Abduction", 70.0, 15.0, 150, None, None, A),
    ("Push Force", 180.0, 60.0, 150, None, None, A),
    ("Pull Force", 170.0, 60.0, 150, None, None, A),
    ("In Force", 120.0, 45.0, 150, None, None, A),
    ("Out Force", 110.0, 40.0, 150, None, None, A),
    ("Elbow Torque", 30.0, 12.0, 150, None, None, A),
    ("Shoulder Torque", 35.0, 14.0, 150, None, None, A),
    ("HTT_tau", 0.32, 0.08, 150, ("Parametric", "Gaussian", 0.32, 0.08), None, A),
    ("HTT_wZ", 2.0, 0.6, 150, None, None, A),
    ("HTT_wP", 8.0, 2.5, 150, None, None, A),
    ("HTT_wN", 12.0, 3.0, 150, None, None, A),
    ("HTT_csi", 0.35, 0.1, 150, None, None, A),
    ("HTT_rms", 2.5, 1.0, 150, ("Parametric", "Exponential", 0.5), None, A),
    ("Fitts_A", 0.25, 0.1, 150, None, None, A),
    ("Fitts_B", 0.25, 0.08, 150, None, None, A),
]

PARKINSON = [  # idiopathic Parkinson's disease; 36 samples (the group size of the gait study)
    ("Velocity", fig("pd_speed", CM)[0], fig("pd_speed", CM)[1], 36, None, ("pd_speed", CM), "fig:pd_speed"),
    ("Stride Length", fig("pd_stride_length")[0], fig("pd_stride_length")[1], 36, None, ("pd_stride_length", 1.0), "fig:pd_stride_length"),
    ("Gait Cycle", fig("pd_stride_time")[0], fig("pd_stride_time")[1], 36, None, ("pd_stride_time", 1.0), "fig:pd_stride_time"),
    ("Cadence", fig("pd_cadence")[0], fig("pd_cadence")[1], 36,
     ("Parametric", "Gaussian", fig("pd_cadence")[0], fig("pd_cadence")[1]), ("pd_cadence", 1.0), "fig:pd_cadence"),
    ("Step Length", 0.625, 0.08, 36, ("smallSample", "Gaussian", 0.64, 0.07, "Gaussian", 0.52, 0.08, 0.2), None,
     "assumption: half the published stride length, with a short-stepping minority"),
    ("Double Support", 25.0, 5.0, 0, ("Parametric", "Gamma", 25.0, 1.0), None, A),
    ("Neck Flexion", 32.0, 8.0, 36, None, None, A),
    ("Neck Extension", 25.0, 9.0, 36, None, None, A),
    ("Neck Lateral", 30.0, 8.0, 36, None, None, A),
    ("Hip Extension Left", 5.0, 4.0, 36, None, None, A),
    ("Hip Extension Right", 5.0, 4.0, 36, None, None, A),
    ("Shoulder Flexion", 140.0, 15.0, 36, None, None, A),
    ("Knee Flexion Left", 125.0, 10.0, 36, None, None, A),
    ("Knee Flexion Right", 125.0, 10.0, 36, None, None, A),
    ("Wrist Prono Left", 75.0, 10.0, 36, None, None, A),
    ("Wrist Prono Right", 75.0, 10.0, 36, None, None, A),
    ("HTT_tau", 0.28, 0.06, 36, None, None, A),
    ("HTT_wN", 10.0, 3.0, 36, None, None, A),
    ("Fitts_A", 0.3, 0.1, 36, None, None, A),
    ("Fitts_B", 0.21, 0.06, 36, ("Parametric", "Gaussian Mixture", [(0.17, 0.04, 0.6), (0.26, 0.06, 0.4)]), None,
     "assumption: two groups (medication on / off)"),
]

RHEUMATOID = [  # rheumatoid arthritis with hand and wrist involvement; 24 samples each (a small clinic group)
    ("Wrist Flexion Left", 35.0, 15.0, 24, None, None, A),
    ("Wrist Flexion Right", 35.0, 15.0, 24, None, None, A),
    ("Wrist Extension Left", 35.0, 9.0, 0, ("Parametric", "Uniform", 20.0, 50.0), None, A),
    ("Wrist Extension Right", 35.0, 15.0, 24, None, None, A),
    ("Wrist Prono Left", 65.0, 15.0, 24, None, None, A),
    ("Wrist Prono Right", 65.0, 15.0, 24, None, None, A),
    ("Fingers Extension", 55.0, 14.0, 24, ("smallSample", "Gaussian", 60.0, 12.0, "Gaussian", 40.0, 10.0, 0.3), None, A),
    ("Weight Shift", 5.0, 2.0, 24, None, None, A),
    ("Elbow Extension Left", 125.0, 15.0, 24, None, None, A),
    ("Elbow Extension Right", 125.0, 15.0, 24, None, None, A),
    ("Knee Flexion Left", 115.0, 15.0, 24, None, None, A),
    ("Knee Flexion Right", 115.0, 15.0, 24, None, None, A),
    ("Shoulder Flexion", 130.0, 25.0, 0, ("Parametric", "Gaussian", 130.0, 25.0), None, A),
    ("Shoulder Abduction", 70.0, 20.0, 24, None, None, A),
    ("Shoulder Rotation", 55.0, 20.0, 24, None, None, A),
    ("Push Force", 150.0, 60.0, 24, None, None, A),
    ("Pull Force", 150.0, 60.0, 24, None, None, A),
    ("In Force", 100.0, 40.0, 24, None, None, A),
    ("Out Force", 100.0, 40.0, 24, None, None, A),
    ("Velocity", 95.0, 25.0, 24, None, None, A),
    ("Cadence", 100.0, 12.0, 24, None, None, A),
]

SPINAL = [  # incomplete spinal cord injury, community walkers; 180 or 250 samples
    ("Velocity", 50.0, 30.0, 250, None, None, A),
    ("Stride Length", 0.76, 0.24, 250, None, None, A),
    ("Cadence", 75.0, 18.0, 180, None, None, A),
    ("Gait Cycle", 1.7, 0.7, 180, ("Parametric", "Exponential", 1.0), None, A),
    ("Step Length", 0.38, 0.12, 180, None, None, A),
    ("Step Width", 0.17, 0.05, 180, None, None, A),
    ("Double Support", 38.0, 12.0, 180, None, None, A),
    ("Knee Flexion Left", 110.0, 20.0, 180, None, None, A),
    ("Knee Flexion Right", 110.0, 20.0, 180, None, None, A),
    ("Hip Flexion Left", 100.0, 20.0, 180, None, None, A),
    ("Hip Flexion Right", 100.0, 20.0, 180, None, None, A),
    ("Hip Extension Left", 4.0, 3.0, 180, None, None, A),
    ("Hip Extension Right", 4.0, 3.0, 180, None, None, A),
    ("Push Force", 300.0, 80.0, 180, None, None, A),
    ("Pull Force", 300.0, 80.0, 180, None, None, A),
    ("Shoulder Flexion", 155.0, 12.0, 0, ("Parametric", "Gaussian", 155.0, 12.0), None, A),
]

DN = "assumption: the system's default value as mean, spread assumed"
NORMAL = [  # adults without impairment; gait from the control groups of the studies above
    ("Velocity", fig("ctl_speed", CM)[0], fig("ctl_speed", CM)[1], 240, None, ("ctl_speed", CM), "fig:ctl_speed"),
    ("Stride Length", fig("ctl_stride_length")[0], fig("ctl_stride_length")[1], 240, None, ("ctl_stride_length", 1.0), "fig:ctl_stride_length"),
    ("Gait Cycle", fig("ctl_stride_time")[0], fig("ctl_stride_time")[1], 240,
     ("Parametric", "Gaussian", fig("ctl_stride_time")[0], fig("ctl_stride_time")[1]), ("ctl_stride_time", 1.0), "fig:ctl_stride_time"),
    ("Cadence", fig("ctl_cadence")[0], fig("ctl_cadence")[1], 0,
     ("Parametric", "Gaussian", fig("ctl_cadence")[0], fig("ctl_cadence")[1]), ("ctl_cadence", 1.0), "fig:ctl_cadence"),
    ("Step Length", 0.665, 0.055, 0, ("Parametric", "Gaussian", 0.665, 0.055), None, "assumption: half the control stride length"),
    ("Step Width", 0.09, 0.025, 0, ("Parametric", "Gaussian", 0.09, 0.025), None, A),
    ("Double Support", 20.0, 3.0, 0, ("Parametric", "Gaussian", 20.0, 3.0), None, DN),
    ("Asymmetry", 1.02, 0.03, 0, ("Parametric", "Gaussian", 1.02, 0.03), None, A),
    ("Weight Shift", 4.0, 1.5, 0, ("Parametric", "Gaussian", 4.0, 1.5), None, A),
    ("Fingers Extension", 85.0, 6.0, 0, ("Parametric", "Gaussian", 85.0, 6.0), None, DN),
    ("Knee Flexion Left", 135.0, 8.0, 0, ("Parametric", "Gaussian", 135.0, 8.0), None, DN),
    ("Knee Flexion Right", 135.0, 8.0, 0, ("Parametric", "Gaussian", 135.0, 8.0), None, DN),
    ("Hip Flexion Left", 135.0, 10.0, 0, ("Parametric", "Gaussian", 135.0, 10.0), None, DN),
    ("Hip Flexion Right", 135.0, 10.0, 0, ("Parametric", "Gaussian", 135.0, 10.0), None, DN),
    ("Hip Extension Left", 10.0, 4.0, 0, ("Parametric", "Gaussian", 10.0, 4.0), None, DN),
    ("Hip Extension Right", 10.0, 4.0, 0, ("Parametric", "Gaussian", 10.0, 4.0), None, DN),
    ("Hip Adduction Left", 25.0, 5.0, 0, ("Parametric", "Gaussian", 25.0, 5.0), None, DN),
    ("Hip Adduction Right", 25.0, 5.0, 0, ("Parametric", "Gaussian", 25.0, 5.0), None, DN),
    ("Neck Flexion", 40.0, 8.0, 0, ("Parametric", "Gaussian", 40.0, 8.0), None, DN),
    ("Neck Extension", 40.0, 8.0, 0, ("Parametric", "Gaussian", 40.0, 8.0), None, DN),
    ("Neck Lateral", 45.0, 7.0, 0, ("Parametric", "Gaussian", 45.0, 7.0), None, DN),
    ("Elbow Extension Left", 142.5, 6.0, 0, ("Parametric", "Gaussian", 142.5, 6.0), None, DN),
    ("Elbow Extension Right", 142.5, 6.0, 0, ("Parametric", "Gaussian", 142.5, 6.0), None, DN),
    ("Wrist Prono Left", 85.0, 6.0, 0, ("Parametric", "Gaussian", 85.0, 6.0), None, DN),
    ("Wrist Prono Right", 85.0, 6.0, 0, ("Parametric", "Gaussian", 85.0, 6.0), None, DN),
    ("Wrist Flexion Left", 55.0, 8.0, 0, ("Parametric", "Gaussian", 55.0, 8.0), None, DN),
    ("Wrist Flexion Right", 55.0, 8.0, 0, ("Parametric", "Gaussian", 55.0, 8.0), None, DN),
    ("Wrist Extension Left", 47.5, 8.0, 0, ("Parametric", "Gaussian", 47.5, 8.0), None, DN),
    ("Wrist Extension Right", 47.5, 8.0, 0, ("Parametric", "Gaussian", 47.5, 8.0), None, DN),
    ("Shoulder Flexion", 160.0, 12.0, 0, ("Parametric", "Gaussian", 160.0, 12.0), None, DN),
    ("Shoulder Abduction", 85.0, 10.0, 0, ("Parametric", "Gaussian", 85.0, 10.0), None, DN),
    ("Shoulder Rotation", 80.0, 10.0, 0, ("Parametric", "Gaussian", 80.0, 10.0), None, DN),
    ("Push Force", 335.0, 80.0, 0, ("Parametric", "Gaussian", 335.0, 80.0), None, DN),
    ("Pull Force", 335.0, 80.0, 0, ("Parametric", "Gaussian", 335.0, 80.0), None, DN),
    ("In Force", 335.0, 80.0, 0, ("Parametric", "Gaussian", 335.0, 80.0), None, DN),
    ("Out Force", 335.0, 80.0, 0, ("Parametric", "Gaussian", 335.0, 80.0), None, DN),
    ("Elbow Torque", 60.0, 15.0, 0, ("Parametric", "Gaussian", 60.0, 15.0), None, A),
    ("Shoulder Torque", 60.0, 18.0, 0, ("Parametric", "Gaussian", 60.0, 18.0), None, A),
    ("HTT_tau", 0.2, 0.04, 0, ("Parametric", "Gaussian", 0.2, 0.04), None, A),
    ("HTT_wZ", 1.5, 0.4, 0, ("Parametric", "Gaussian", 1.5, 0.4), None, A),
    ("HTT_wP", 10.0, 2.5, 0, ("Parametric", "Gaussian", 10.0, 2.5), None, A),
    ("HTT_wN", 15.0, 3.0, 0, ("Parametric", "Gaussian", 15.0, 3.0), None, A),
    ("HTT_csi", 0.25, 0.06, 0, ("Parametric", "Gaussian", 0.25, 0.06), None, A),
    ("HTT_rms", 1.0, 0.3, 0, ("Parametric", "Gaussian", 1.0, 0.3), None, A),
    ("Fitts_A", 0.15, 0.05, 0, ("Parametric", "Gaussian", 0.15, 0.05), None, A),
    ("Fitts_B", 0.12, 0.03, 0, ("Parametric", "Gaussian", 0.12, 0.03), None, A),
]

MOTOR = {
    "Normal": NORMAL,
    "Stroke": STROKE,
    "Parkinson": PARKINSON,
    "Rheumatoid Arthritis": RHEUMATOID,
    "Spinal Cord Injury": SPINAL,
}

# Physical bounds for the synthetic draws (values outside are redrawn).
BOUNDS = {
    "Velocity": (5.0, 250.0), "Cadence": (20.0, 160.0), "Stride Length": (0.1, 2.2), "Step Length": (0.05, 1.1),
    "Step Width": (0.01, 0.4), "Gait Cycle": (0.6, 10.0), "Double Support": (5.0, 90.0), "Asymmetry": (1.0, 3.0),
    "Weight Shift": (0.0, 30.0), "Fingers Extension": (0.0, 100.0),
    "Push Force": (10.0, 700.0), "Pull Force": (10.0, 700.0), "In Force": (10.0, 700.0), "Out Force": (10.0, 700.0),
    "Elbow Torque": (2.0, 150.0), "Shoulder Torque": (2.0, 150.0),
    "HTT_tau": (0.05, 1.0), "HTT_wZ": (0.1, 10.0), "HTT_wP": (0.5, 30.0), "HTT_wN": (1.0, 40.0),
    "HTT_csi": (0.02, 1.5), "HTT_rms": (0.1, 10.0), "Fitts_A": (0.0, 1.5), "Fitts_B": (0.02, 1.0),
}


def bounds_of(name):
    return BOUNDS.get(name, (0.0, 180.0))


# ---------------------------------------------------------------------------
# Vision. Values on the generator's 0..1 scale: decimal acuity, sensitivities
# as fractions of normal. Blind-spot rows: Uniform over (min, max).
# ---------------------------------------------------------------------------
def md_to_loss(md_db):
    # Perimetric dB are 10*log10 of a sensitivity ratio: a deviation of
    # md dB leaves 10**(md/10) of the normal sensitivity.
    return 1.0 - 10.0 ** (md_db / 10.0)


_md, _md_sd = FIGURES["glaucoma_md"]["mean"], FIGURES["glaucoma_md"]["sd"]
GLAUCOMA_OPACITY = (round(md_to_loss(_md + _md_sd), 2), round(md_to_loss(_md - _md_sd), 2))
CATARACT_VA = round(10.0 ** (-FIGURES["cataract_va"]["mean"]), 2)        # 0.35 logMAR -> decimal 0.45
NORMAL_AULCSF = 1.40   # assumption: AULCSF of age-matched normals, used only to scale the cataract figure
CATARACT_CS = (round(FIGURES["cataract_cs_area"]["mean"] / NORMAL_AULCSF, 2),
               round(FIGURES["cataract_cs_area"]["sd"] / NORMAL_AULCSF, 2))

NO_SCOTOMA = dict(area=(0.0, 0.01), size=(0.0, 0.01), opacity=(0.0, 0.05), count=(0, 1))

VISION = {
    "Normal": dict(va=(0.95, 0.1), cs=(0.95, 0.1), glare=(0.95, 0.1), long=(0.95, 0.05), middle=(0.95, 0.05),
                   short=(0.95, 0.05), spots=NO_SCOTOMA, has_spots=False),
    "Glaucoma": dict(va=(0.8, 0.15), cs=(0.6, 0.15), glare=(0.7, 0.15), long=(0.9, 0.08), middle=(0.85, 0.1),
                     short=(0.75, 0.12),
                     spots=dict(area=(0.1, 0.4), size=(0.05, 0.2), opacity=GLAUCOMA_OPACITY, count=(1, 4)), has_spots=True),
    "Cataract": dict(va=(CATARACT_VA, 0.15), cs=CATARACT_CS, glare=(0.5, 0.15), long=(0.9, 0.08), middle=(0.8, 0.1),
                     short=(0.6, 0.15), spots=NO_SCOTOMA, has_spots=False),
    "Macular Degeneration": dict(va=(0.25, 0.12), cs=(0.45, 0.15), glare=(0.6, 0.15), long=(0.85, 0.1),
                                 middle=(0.8, 0.1), short=(0.7, 0.12),
                                 spots=dict(area=(0.02, 0.15), size=(0.1, 0.35), opacity=(0.6, 1.0), count=(1, 2)),
                                 has_spots=True),
}


# ---------------------------------------------------------------------------
# Hearing thresholds per ear (dB HL), bands 250..8000 Hz.
# ---------------------------------------------------------------------------
def mean_of(a, b):
    return [round((x + y) / 2.0 * 2.0) / 2.0 for x, y in zip(FIGURES[a]["values"], FIGURES[b]["values"])]


HEARING = {
    "Normal": dict(left=[0, 0, 0, 0, 0, 0], right=[0, 0, 0, 0, 0, 0], age=False,
                   details="Hearing at the audiometric reference (0 dB HL at every band)."),
    "Presbycusis 60": dict(left=mean_of("iso7029_m60", "iso7029_f60"), right=mean_of("iso7029_m60", "iso7029_f60"),
                           age=True, details="Age-related hearing loss, median of adults aged 60 (mean of the male and female ISO 7029 medians)."),
    "Presbycusis 70": dict(left=mean_of("iso7029_m70", "iso7029_f70"), right=mean_of("iso7029_m70", "iso7029_f70"),
                           age=True, details="Age-related hearing loss, median of adults aged 70 (mean of the male and female ISO 7029 medians)."),
    # assumption: the textbook pattern of noise damage, a notch at 4 kHz with partial recovery at 8 kHz
    "Noise Induced": dict(left=[10, 10, 10, 20, 45, 30], right=[10, 10, 15, 25, 50, 35], age=False,
                          details="Noise-induced hearing loss with the typical notch at 4 kHz (illustrative audiogram)."),
}

# ---------------------------------------------------------------------------
# Cognitive: ACT-R parameters (module, name, ICF code, default, default units,
# overlay, overlay units). Defaults are the ACT-R architecture's usual values;
# the overlays for mild cognitive impairment are assumptions.
# ---------------------------------------------------------------------------
ACTR_BASE = [
    ("declarative", ":rt", "b144", "0.0", "activation"),
    ("declarative", ":lf", "b144", "1.0", "sec"),
    ("declarative", ":ans", "b144", "0.25", "activation"),
    ("declarative", ":bll", "b144", "0.5", "decay"),
    ("procedural", ":dat", "b164", "0.05", "sec"),
    ("vision", ":visual-attention-latency", "b140", "0.085", "sec"),
    ("motor", ":motor-feature-prep-time", "b147", "0.05", "sec"),
]
ACTR_MCI_OVERLAY = {":rt": "0.3", ":lf": "1.5", ":ans": "0.4", ":bll": "0.6", ":dat": "0.07",
                    ":visual-attention-latency": "0.1", ":motor-feature-prep-time": "0.06"}

COGNITIVE = {
    "Normal": dict(overlay={}, age=False, details="No cognitive impairment; ACT-R default parameters."),
    "Mild Cognitive Impairment": dict(overlay=ACTR_MCI_OVERLAY, age=True,
                                      details="Mild cognitive impairment: slower and less reliable memory retrieval, slower attention shifts."),
}

# ---------------------------------------------------------------------------
# Disability texts (Config/disabilities_info.ini and the generic models)
# ---------------------------------------------------------------------------
DISABILITY_TEXT = {
    "Normal": ("None", "No impairment in this modality; reference values of adults without disability.", "null",
               []),
    "Stroke": ("Motor", "Chronic stroke with left hemiparesis: slow asymmetric gait, reduced range and strength of the paretic arm and leg.",
               "b730 b735 b760 b770", [("T_WALK", "Walking"), ("T_REACH", "Reaching"), ("T_GRASP", "Grasping")]),
    "Parkinson": ("Motor", "Idiopathic Parkinson's disease: short slow steps, axial rigidity, slowed movements.",
                  "b735 b765 b770", [("T_WALK", "Walking"), ("T_TURN", "Turning")]),
    "Rheumatoid Arthritis": ("Motor", "Rheumatoid arthritis of the hands and wrists: painful, stiff joints and weak grip.",
                             "b280 b710 b730", [("T_GRASP", "Grasping"), ("T_TWIST", "Twisting a knob")]),
    "Spinal Cord Injury": ("Motor", "Incomplete spinal cord injury, community walker: weak legs, slow gait with long double support.",
                           "b730 b750 b770", [("T_WALK", "Walking"), ("T_STAIRS", "Climbing stairs")]),
    "Glaucoma": ("Vision", "Open-angle glaucoma: patchy loss of the visual field, acuity mostly kept.",
                 "b210 b220", [("T_READ", "Reading"), ("T_SEARCH", "Visual search")]),
    "Cataract": ("Vision", "Age-related cataract: blurred vision, low contrast, glare, yellowed colours.",
                 "b210", [("T_READ", "Reading")]),
    "Macular Degeneration": ("Vision", "Age-related macular degeneration: central scotoma, low acuity.",
                             "b210", [("T_READ", "Reading"), ("T_FACE", "Recognising faces")]),
    "Presbycusis 60": ("Hearing", "Age-related hearing loss of adults aged 60 (high frequencies first).",
                       "b230", [("T_SPEECH", "Understanding speech")]),
    "Presbycusis 70": ("Hearing", "Age-related hearing loss of adults aged 70 (high frequencies first).",
                       "b230", [("T_SPEECH", "Understanding speech"), ("T_ALARM", "Hearing alarms")]),
    "Noise Induced": ("Hearing", "Noise-induced hearing loss with a notch around 4 kHz.",
                      "b230", [("T_SPEECH", "Understanding speech")]),
    "Mild Cognitive Impairment": ("Cognitive", "Mild cognitive impairment: memory complaints, slower processing, daily life kept.",
                                  "b140 b144 b164", [("T_MENU", "Navigating a menu"), ("T_RECALL", "Recalling a code")]),
}

AGE_RELATED = {"Cataract", "Macular Degeneration", "Glaucoma", "Presbycusis 60", "Presbycusis 70",
               "Mild Cognitive Impairment"}

# Generic models below a subfolder of their modality folder (the repository
# scan walks subfolders).
SUBFOLDER = {"Noise Induced": "Occupational"}


# ---------------------------------------------------------------------------
# Helpers
# ---------------------------------------------------------------------------
def out_path(*parts):
    p = os.path.join(ROOT, *parts)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    return p


def write(path_parts, text):
    with open(out_path(*path_parts), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def num(x):
    """Shortest clean decimal text of a number (no exponent)."""
    if isinstance(x, int):
        return str(x)
    t = "%.6f" % x
    t = t.rstrip("0").rstrip(".")
    return t if t not in ("", "-0") else "0"


def xml_escape(s):
    return (s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;"))


def rng_for(tag):
    return random.Random(MASTER_SEED ^ zlib.crc32(tag.encode("utf-8")))


def has_information(info):
    return info is not None and info[0] != "Samples"


def draw_one(rng, name, mean, sd, info):
    if info is not None and info[0] == "Samples":
        info = ("Parametric",) + tuple(info[1:])
    if info is None or (info[0] == "Parametric" and info[1] == "Gaussian"):
        m, s = (mean, sd) if info is None else (info[2], info[3])
        return rng.gauss(m, s)
    if info[0] == "smallSample":
        _, d1, a1, b1, d2, a2, b2, w = info
        return rng.gauss(a2, b2) if rng.random() < w else rng.gauss(a1, b1)
    kind = info[1]
    if kind == "Levy":
        loc, scale = info[2], info[3]
        z = rng.gauss(0.0, 1.0)
        return loc + scale / max(z * z, 1e-12)
    if kind == "Exponential":
        rate = info[2]
        # the generator reads this density over (rate, 10 * rate)
        return rate + rng.expovariate(rate)
    if kind == "Uniform":
        return rng.uniform(info[2], info[3])
    if kind == "Gamma":
        return rng.gammavariate(info[2], info[3])
    if kind == "Gaussian Mixture":
        u = rng.random()
        acc = 0.0
        for m, s, w in info[2]:
            acc += w
            if u <= acc:
                return rng.gauss(m, s)
        m, s, _ = info[2][-1]
        return rng.gauss(m, s)
    raise ValueError(kind)


def draw_samples(disability, name, mean, sd, n, info):
    rng = rng_for(disability + "/" + name)
    lo, hi = bounds_of(name)
    if info is not None and info[1] == "Exponential":
        hi = min(hi, 10.0 * info[2])
    if info is not None and info[1] == "Uniform":
        lo, hi = max(lo, info[2]), min(hi, info[3])
    out = []
    while len(out) < n:
        v = draw_one(rng, name, mean, sd, info)
        if lo <= v <= hi:
            out.append(v)
    return out


def sample_text(values):
    return "".join("%.5g\n" % v for v in values)


def info_text(info):
    """The TAB-separated information value of a motor parameter."""
    if info[0] == "smallSample":
        _, d1, a1, b1, d2, a2, b2, w = info
        return "\t".join([d1, num(a1), num(b1), d2, num(a2), num(b2), num(w)])
    kind = info[1]
    if kind == "Gaussian Mixture":
        comps = info[2]
        tokens = [kind, str(len(comps))]
        for k, (m, s, w) in enumerate(comps, 1):
            tokens += [str(k), num(m), num(s), num(w)]
        return "\t".join(tokens)
    values = list(info[2:])
    return "\t".join([kind, str(len(values))] + [num(v) for v in values])


# ---------------------------------------------------------------------------
# Config
# ---------------------------------------------------------------------------
def make_parameter_list():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Features>"]
    for group, names in (("motor", MOTOR_NAMES), ("vision", VISION_NAMES), ("hearing bands", HEARING_NAMES)):
        lines.append("  <!-- %s -->" % group)
        lines += ["  <Parameter>%s</Parameter>" % xml_escape(n) for n in names]
    lines.append("</Features>")
    write(["Config", "Orvane_Parameters.xml"], "\n".join(lines) + "\n")


DEFAULT_SECTIONS = [
    # (section, [(key, unit, value)], key style) ; style "plain": Unit/Value
    ("pullForce", "plain", "N", 335), ("pushForce", "plain", "N", 335), ("inForce", "plain", "N", 335),
    ("outForce", "plain", "N", 335), ("elbowTorque", "plain", "N", 335), ("shoulderTorque", "plain", "N", 335),
    ("hand_supination", "plain", "degrees", -1), ("hand_pronation", "plain", "degrees", -1),
]
DEFAULT_JOINTS = [
    ("thumb", [("flexionA", 35), ("extensionA", 0), ("abductionA", 35), ("adductionA", 0), ("flexionB", 35),
               ("extensionB", 35), ("abductionB", 35), ("adductionB", 0), ("flexionC", 90), ("hyperExtensionC", 10)]),
] + [(f, [("flexionA", 85), ("hyperExtensionA", 0), ("flexionB", 90), ("hyperExtensionB", 0), ("flexionC", 90),
          ("hyperExtensionC", 10)]) for f in ("index_finger", "middle_finger", "ring_finger", "baby_finger")] + [
    ("wrist", [("flexion", 55), ("extension", 47.5), ("radialDeviation", 27.5), ("ulnarDeviation", 35)]),
    ("forearm", [("pronation", 85), ("supination", 85)]),
    ("elbow", [("flexion", 142.5), ("hyperExtension", 10)]),
    ("shoulder", [("flexion", 160), ("extension", 40), ("abduction", 85), ("adduction", 30),
                  ("internalRotation", 80), ("externalRotation", 45)]),
    ("hip", [("abduction", 37.5), ("adduction", 25), ("flexion", 135), ("extension", 10), ("internalRotation", 40),
             ("externalRotation", 40), ("flexionTorque", 135, "Nm"), ("extensionTorque", 10, "Nm")]),
    ("thigh", [("flexion", -1), ("extension", -1)]),
    ("knee", [("flexion", 135), ("hyperExtension", 7.5), ("flexionForce", 783, "N"), ("extensionForce", 783, "N")]),
    ("ankle", [("dorsiFlexion", 25), ("plantarFlexion", 45), ("eversion", 32.5), ("inversion", 30)]),
] + [("footToe_%d" % k, [("flexion", 35), ("extension", 35)]) for k in range(1, 6)] + [
    ("neck", [("flexion", 40), ("extension", 40), ("leftLateralFlexion", 45), ("rightLateralFlexion", 45),
              ("leftLateralRotation", 70), ("rightLateralRotation", 70)]),
    ("spinalColumn", [("flexion", 90), ("extension", 30), ("leftLateralFlexion", 25), ("rightLateralFlexion", 25),
                      ("leftLateralRotation", 30), ("rightLateralRotation", 30)]),
]
DEFAULT_GAIT = [("stepLength", 0.75), ("stepWidth", -1), ("strideLength", 1.58), ("footContact", -1),
                ("gaitCycle", -1), ("cadence", 112), ("velocity", 82), ("doubleSupport", 20), ("asymmetry", 1),
                ("weightShift", -1)]
DEFAULT_DEXTERITY_VALUES = ["htt_rms", "htt_t", "htt_wN", "htt_wP", "htt_wZ", "htt_z", "f_a", "f_b"]
DEFAULT_DEXTERITY_UNITS = [("htt_rms_value", "mm"), ("htt_z_value", "sec"), ("htt_wz_value", "rad/sec"),
                           ("htt_wp_value", "rad/sec"), ("htt_wn_value", "rad/sec"), ("htt_t_value", "sec")]


def make_default_values():
    out = ["; Default capability values and units of a virtual user (adult without impairment).",
           "; Read once by the user-model exporter; right limbs copy the left ones.", ""]
    for sec, _style, unit, value in DEFAULT_SECTIONS:
        out += ["[%s]" % sec, "Unit=%s" % unit, "Value=%s" % num(value), ""]
    for sec, keys in DEFAULT_JOINTS:
        out.append("[%s]" % sec)
        for k in keys:
            unit = k[2] if len(k) > 2 else "degrees"
            out += ["%s_Unit=%s" % (k[0], unit), "%s_Value=%s" % (k[0], num(k[1]))]
        out.append("")
    out.append("[gait]")
    out += ["%s=%s" % (k, num(v)) for k, v in DEFAULT_GAIT]
    out.append("")
    out.append("[dexterity]")
    out += ["%s=1" % k for k in DEFAULT_DEXTERITY_VALUES]
    out += ["%s=%s" % (k, u) for k, u in DEFAULT_DEXTERITY_UNITS]
    write(["Config", "default_Values.ini"], "\n".join(out) + "\n")


def all_disabilities():
    names = []
    for modality in (MOTOR, VISION, HEARING, COGNITIVE):
        for n in modality:
            if n not in names:
                names.append(n)
    return names


def make_disabilities_info():
    out = ["; Category (\"type\") and description (\"info\") of every shipped disability,",
           "; written into exported user models.", ""]
    for n in all_disabilities():
        typ, info, _icf, _tasks = DISABILITY_TEXT[n]
        out += ["[%s]" % n, "type=%s" % typ, "info=%s" % info, ""]
    write(["Config", "disabilities_info.ini"], "\n".join(out))


# ---------------------------------------------------------------------------
# Disability parameter files and measured samples
# ---------------------------------------------------------------------------
def motor_ini_lines(disability, rows):
    lines = ["; Motor parameters of \"%s\". t=Parametric: i = distribution, number of values, values;" % disability,
             "; t=smallSample: i = two components and the weight of the second.",
             "; Parameters without a section are estimated from their measured samples."]
    regressed = [r[0] for r in rows if not has_information(r[4])]
    if regressed:
        lines.append("; Estimated from samples: " + ", ".join(regressed) + ".")
    lines.append("")
    for name, _m, _s, _n, info, _lit, _src in rows:
        if not has_information(info):
            continue
        lines += ["[%s]" % name, "t=%s" % info[0], "i=%s" % info_text(info), ""]
    return lines


def vision_ini_lines(disability, v):
    lines = ["; Vision parameters of \"%s\" on the 0..1 scale (decimal acuity, fractions of normal)." % disability,
             "; Blind-spot rows are uniform over min..max.", ""]
    for sec, key in (("visualAcuity", "va"), ("contrastSensitivity", "cs"), ("glareSensitivity", "glare"),
                     ("spectralSensitivityLong", "long"), ("spectralSensitivityMiddle", "middle"),
                     ("spectralSensitivityShort", "short")):
        m, s = v[key]
        lines += ["[%s]" % sec, "d=Gaussian", "m=%s" % num(m), "s=%s" % num(s), ""]
    for sec, key in (("blindSpotArea", "area"), ("blindSpotSize", "size"), ("blindSpotOpacity", "opacity"),
                     ("blindSpotCount", "count")):
        lo, hi = v["spots"][key]
        lines += ["[%s]" % sec, "d=Uniform", "min=%s" % num(lo), "max=%s" % num(hi), ""]
    return lines


def make_parameter_files():
    for disability in all_disabilities():
        lines = []
        if disability in MOTOR:
            lines += motor_ini_lines(disability, MOTOR[disability])
        if disability in VISION:
            lines += vision_ini_lines(disability, VISION[disability])
        if lines:
            write(["Data", "MSP Data", "%s_parameters.ini" % disability], "\n".join(lines))


# "increases" of a literature file: a larger value means a more affected user.
# The five transfer-function names follow the generator's own rule; the rest
# by their clinical meaning (longer delays, cycles and double support, wider
# steps, more asymmetry and sway, slower pointing).
INCREASING = {"HTT_csi", "HTT_rms", "HTT_wN", "HTT_wZ", "HTT_wP", "HTT_tau", "Double Support", "Gait Cycle",
              "Step Width", "Asymmetry", "Weight Shift", "Fitts_A", "Fitts_B"}


def remove_generated_files():
    """Files this script makes, so that a dropped parameter leaves nothing behind."""
    for folder, keep in ((["Data", "MSP Data"], lambda n: n.endswith(".data") or n.endswith("_parameters.ini")),
                         (["Data", "Generic VUM Repository"], lambda n: n.startswith("GVUM_") and n.endswith(".usi")),
                         (["Data", "Anthropometric Models"],
                          lambda n: (n.startswith("Anthropometric_") or n.startswith("Persona_")) and n.endswith(".usi"))):
        base = os.path.join(ROOT, *folder)
        for dirpath, _dirs, files in os.walk(base):
            for n in files:
                if keep(n):
                    os.remove(os.path.join(dirpath, n))


def make_samples():
    for disability, rows in MOTOR.items():
        folder = ["Data", "MSP Data", disability]
        os.makedirs(os.path.join(ROOT, *folder), exist_ok=True)
        for name, mean, sd, n, info, lit, _src in rows:
            if n > 0:
                write(folder + ["%s_msp.data" % name], sample_text(draw_samples(disability, name, mean, sd, n, info)))
            increases = 1 if name in INCREASING else 0
            if lit is not None:
                key, scale = lit
                m, s = fig(key, scale)
                write(folder + ["%s_literature.data" % name],
                      "[DATA]\ndistribution=Gaussian\nincreases=%d\nm=%s\ns=%s\n" % (increases, num(m), num(s)))
            elif not has_information(info):
                # The default (hybrid) estimation pools the samples with users
                # drawn from the literature distribution and finds nothing
                # without one; for parameters without a published figure the
                # file holds the assumed distribution the samples came from.
                write(folder + ["%s_literature.data" % name],
                      "; assumption: not a published figure; the distribution the synthetic samples\n"
                      "; were drawn from (see Data/README.md)\n"
                      "[DATA]\ndistribution=Gaussian\nincreases=%d\nm=%s\ns=%s\n" % (increases, num(mean), num(sd)))


# ---------------------------------------------------------------------------
# Generic models (generic-model XML format)
# ---------------------------------------------------------------------------
def value_attrs(mean, sd, unit, minimum):
    return 'measureUnits="%s" minValue="%s" maxValue="%s" meanValue="%s" standardDeviation="%s"' % (
        xml_escape(unit), num(minimum), num(round(mean, 4)), num(round(mean, 4)), num(round(sd, 4)))


def typical(row):
    """Mean and SD of a motor row as stated by its information (or its Gaussian)."""
    name, mean, sd, _n, info, _lit, _src = row
    return mean, sd


def disability_block(name, indent="  "):
    if name == "Normal":
        return [indent + "<disabilityModel/>"]
    typ, details, icf, tasks = DISABILITY_TEXT[name]
    age = "true" if name in AGE_RELATED else "false"
    lines = [indent + "<disabilityModel>",
             indent + '  <disability name="%s" ageRelated="%s" typesICF="%s">' % (xml_escape(name), age, icf),
             indent + "    <disabilityDetails>%s</disabilityDetails>" % xml_escape(details),
             indent + "    <affectedTasks>"]
    lines += [indent + '      <affectedTask idTask="%s" name="%s"/>' % (t, xml_escape(tn)) for t, tn in tasks]
    lines += [indent + "    </affectedTasks>", indent + "  </disability>", indent + "</disabilityModel>"]
    return lines


def motor_block(rows, indent="    "):
    """The "motor" element holding the entries of the given parameter rows."""
    gait, neck, strength, dex = [], [], [], {"humanTransferFunction": [], "fittsLaw": []}
    limbs = {}  # (limbTag, side) -> {group: [lines]}
    seen = set()

    def add_limb(tag, side, group, elem, attrs):
        limbs.setdefault((tag, side), {}).setdefault(group, []).append('<%s %s/>' % (elem, attrs))

    for row in rows:
        name = row[0]
        b = GVUM_BINDING[name]
        mean, sd = typical(row)
        minimum = 0 if unit_of(name) == "degrees" else -1
        attrs = value_attrs(mean, sd, unit_of(name), minimum)
        key = b
        if key in seen:
            continue
        seen.add(key)
        if b[0] == "gait":
            gait.append('<%s %s/>' % (b[1], attrs))
        elif b[0] == "neck":
            neck.append('<%s %s/>' % (b[1], attrs))
        elif b[0] == "neck2":
            neck += ['<%s %s/>' % (b[1], attrs), '<%s %s/>' % (b[2], attrs)]
        elif b[0] == "strength":
            strength.append('<%s %s/>' % (b[1], attrs))
        elif b[0] == "dex":
            dex[b[1]].append('<%s %s/>' % (b[2], attrs))
        elif b[0] == "limb":
            add_limb(b[1], b[2], b[3], b[4], attrs)
        elif b[0] == "both":
            for side in ("left", "right"):
                add_limb(b[1], side, b[2], b[3], attrs)
    lines = [indent + "<motor>"]
    for tag in ("upperLimb", "lowerLimb"):
        for side in ("left", "right"):
            groups = limbs.get((tag, side))
            if not groups:
                continue
            lines.append(indent + '  <%s leftRight="%s">' % (tag, side))
            for group, elems in groups.items():
                lines.append(indent + "    <%s>" % group)
                lines += [indent + "      " + e for e in elems]
                lines.append(indent + "    </%s>" % group)
            lines.append(indent + "  </%s>" % tag)
    if neck:
        lines += [indent + "  <neck>"] + [indent + "    " + e for e in neck] + [indent + "  </neck>"]
    if gait:
        lines += [indent + "  <gait>"] + [indent + "    " + e for e in gait] + [indent + "  </gait>"]
    if dex["humanTransferFunction"] or dex["fittsLaw"]:
        lines.append(indent + "  <dexterityControl>")
        for group in ("humanTransferFunction", "fittsLaw"):
            if dex[group]:
                lines += [indent + "    <%s>" % group] + [indent + "      " + e for e in dex[group]] + \
                         [indent + "    </%s>" % group]
        lines.append(indent + "  </dexterityControl>")
    if strength:
        lines += [indent + '  <strength leftRight="both">'] + [indent + "    " + e for e in strength] + \
                 [indent + "  </strength>"]
    lines.append(indent + "</motor>")
    return lines


def vision_block(v, indent="    "):
    lines = [indent + "<vision>"]
    for side in ("left", "right"):
        lines.append(indent + '  <eye leftRight="%s">' % side)
        for elem, key in (("visualAcuity", "va"), ("contrastSensitivity", "cs"), ("glareSensitivity", "glare")):
            m, s = v[key]
            lines.append(indent + "    <%s %s/>" % (elem, value_attrs(m, s, "fraction", 0)))
        lines.append(indent + '    <spectralSensitivity longValue="%s" middleValue="%s" shortValue="%s"/>' % (
            num(v["long"][0]), num(v["middle"][0]), num(v["short"][0])))
        if v["has_spots"]:
            sp = v["spots"]
            for elem, key in (("blindSpotArea", "area"), ("blindSpotSize", "size"), ("blindSpotOpacity", "opacity"),
                              ("blindSpotCount", "count")):
                lo, hi = sp[key]
                mid = (lo + hi) / 2.0
                unit = "count" if key == "count" else "fraction"
                lines.append(indent + '    <%s measureUnits="%s" minValue="%s" maxValue="%s" meanValue="%s" standardDeviation="-1"/>'
                             % (elem, unit, num(lo), num(hi), num(round(mid, 4))))
        lines.append(indent + "  </eye>")
    lines.append(indent + "</vision>")
    return lines


def hearing_block(h, indent="    "):
    lines = [indent + "<hearing>"]
    for side in ("left", "right"):
        lines += [indent + '  <ear leftRight="%s">' % side, indent + "    <frequencies>"]
        for hz, db in zip(BANDS, h[side]):
            lines += [indent + '      <frequency hertz="%d">' % hz,
                      indent + '        <dBHL meanValue="%s" measureUnits="dB"/>' % num(float(db)),
                      indent + "      </frequency>"]
        lines += [indent + "    </frequencies>", indent + "  </ear>"]
    lines.append(indent + "</hearing>")
    return lines


def actr_block(overlay, indent="  "):
    lines = [indent + "<ACT-RModel>"]
    for module, name, icf, default, units in ACTR_BASE:
        ov = overlay.get(name, default)
        lines += [indent + '  <ACT-RParameter module="%s" name="%s" relatedICF="%s">' % (module, name, icf),
                  indent + '    <default measureUnits="%s" value="%s"/>' % (units, default),
                  indent + '    <overlay measureUnits="%s" value="%s"/>' % (units, ov),
                  indent + "  </ACT-RParameter>"]
    lines.append(indent + "</ACT-RModel>")
    return lines


def document(model_id, title, disability_names, capability_lines, actr_lines):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<uiModel id="%s" name="%s">' % (xml_escape(model_id), xml_escape(title))]
    if len(disability_names) == 1:
        lines += disability_block(disability_names[0])
    else:
        blocks = [disability_block(n) for n in disability_names if n != "Normal"]
        lines.append("  <disabilityModel>")
        for b in blocks:
            lines += b[1:-1]
        lines.append("  </disabilityModel>")
    lines += (["  <capabilityModel>"] + capability_lines + ["  </capabilityModel>"]) if capability_lines else ["  <capabilityModel/>"]
    lines += actr_lines
    lines.append("</uiModel>")
    return "\n".join(lines) + "\n"


def gvum_path(modality, disability):
    parts = ["Data", "Generic VUM Repository", modality]
    if disability in SUBFOLDER:
        parts.append(SUBFOLDER[disability])
    return parts + ["GVUM_%s.usi" % disability]


def make_generic_models():
    for d, rows in MOTOR.items():
        write(gvum_path("Motor", d), document("GVUM_" + d, "Generic motor model: " + d, [d], motor_block(rows), []))
    for d, v in VISION.items():
        write(gvum_path("Vision", d), document("GVUM_" + d, "Generic vision model: " + d, [d], vision_block(v), []))
    for d, h in HEARING.items():
        write(gvum_path("Hearing", d), document("GVUM_" + d, "Generic hearing model: " + d, [d], hearing_block(h), []))
    for d, c in COGNITIVE.items():
        write(gvum_path("Cognitive", d), document("GVUM_" + d, "Generic cognitive model: " + d, [d], [],
                                                  actr_block(c["overlay"])))


# ---------------------------------------------------------------------------
# Anthropometric models and personas
# ---------------------------------------------------------------------------
# assumption: round adult values of the order published in large anthropometric
# surveys; they are illustrative, not taken from any one table.
ANTHRO = {
    "Adult_Woman": dict(gender="Female", ageGroup="18-65", body=[
        ("weight", "kgr", 68.0), ("stature", "cm", 163.0), ("headLength", "cm", 19.0), ("headBreadth", "cm", 14.5),
        ("sittingHeight", "cm", 85.5), ("bideltoidBreadth", "cm", 42.0), ("waistCircumference", "cm", 82.0)],
        upper=[("shoulderElbowLength", 33.5), ("forearmHandLength", 44.5), ("bicepsCircumferenceRelaxed", 29.5),
               ("forearmCircumferenceFlexed", 26.0)],
        lower=[("ankleHeight", 7.0), ("hipBreadth", 37.5), ("kneeHeightSitting", 50.5), ("buttockKneeLength", 57.5),
               ("footLength", 24.5), ("footBreadth", 9.5), ("thighCircumference", 57.5), ("calfCircumference", 36.0)]),
    "Adult_Man": dict(gender="Male", ageGroup="18-65", body=[
        ("weight", "kgr", 85.0), ("stature", "cm", 176.0), ("headLength", "cm", 20.0), ("headBreadth", "cm", 15.5),
        ("sittingHeight", "cm", 91.5), ("bideltoidBreadth", "cm", 50.0), ("waistCircumference", "cm", 94.0)],
        upper=[("shoulderElbowLength", 36.5), ("forearmHandLength", 48.5), ("bicepsCircumferenceRelaxed", 33.5),
               ("forearmCircumferenceFlexed", 30.5)],
        lower=[("ankleHeight", 7.5), ("hipBreadth", 35.5), ("kneeHeightSitting", 55.5), ("buttockKneeLength", 61.0),
               ("footLength", 27.0), ("footBreadth", 10.3), ("thighCircumference", 59.0), ("calfCircumference", 38.5)]),
}


def make_anthropometric_models():
    for key, a in ANTHRO.items():
        lines = ['<?xml version="1.0" encoding="UTF-8"?>',
                 '<anthropometricModel id="%s">' % key,
                 "  <capabililtyModel>",
                 "    <general>",
                 "      <gender>%s</gender>" % a["gender"],
                 "      <ageGroup>%s</ageGroup>" % a["ageGroup"],
                 "    </general>",
                 "    <anthropometric>"]
        lines += ['      <%s measureUnits="%s" value="%s"/>' % (e, u, num(v)) for e, u, v in a["body"]]
        for side in ("left", "right"):
            lines.append('      <upperLimbAnthropometric leftRight="%s">' % side)
            lines += ['        <%s measureUnits="cm" value="%s"/>' % (e, num(v)) for e, v in a["upper"]]
            lines.append("      </upperLimbAnthropometric>")
        for side in ("left", "right"):
            lines.append('      <lowerLimbAnthropometric leftRight="%s">' % side)
            lines += ['        <%s measureUnits="cm" value="%s"/>' % (e, num(v)) for e, v in a["lower"]]
            lines.append("      </lowerLimbAnthropometric>")
        lines += ["    </anthropometric>", "  </capabililtyModel>", "</anthropometricModel>"]
        write(["Data", "Anthropometric Models", "Anthropometric_%s.usi" % key], "\n".join(lines) + "\n")


def make_personas():
    # An older woman: presbycusis of the 70s group, early cataract, normal motor values.
    maria = document("Persona_Maria", "Persona: Maria, 72, retired teacher",
                     ["Cataract", "Presbycusis 70"],
                     motor_block(NORMAL) + vision_block(VISION["Cataract"]) + hearing_block(HEARING["Presbycusis 70"]),
                     actr_block({}))
    write(["Data", "Anthropometric Models", "Persona_Maria_72.usi"], maria)
    # A man two years after a stroke, with mild cognitive impairment.
    thomas = document("Persona_Thomas", "Persona: Thomas, 58, two years after a stroke",
                      ["Stroke", "Mild Cognitive Impairment"],
                      motor_block(STROKE) + vision_block(VISION["Normal"]) + hearing_block(HEARING["Presbycusis 60"]),
                      actr_block(ACTR_MCI_OVERLAY))
    write(["Data", "Anthropometric Models", "Persona_Thomas_58.usi"], thomas)


# ---------------------------------------------------------------------------
# Data/README.md (the tables are generated from the rows above, so the
# documentation cannot drift from the files)
# ---------------------------------------------------------------------------
README_HEAD = """# Demo data set

Everything under `Config/` and in the folders of `Data/` listed below is
generated by `python3 scripts/make_demo_data.py` (Python 3 standard library,
fixed seed %(seed)d; every file gets its own seed derived from its name, so
the output is byte-identical on every run). Edit the tables in the script, not
the files. `Data/Avatars`, `Data/UserModels`, `Data/SceneModels`,
`Data/TaskModels` and `Data/OrvSim-3D Configurations` belong to the simulation
side and are not made here.

**Nothing here was measured.** Every `_msp.data` file is a synthetic draw from
the distribution listed for its parameter below: the published figure where a
source is given, an assumption otherwise. Sample counts are chosen to exercise
the estimation (bin rules: fewer than 30, about 36, about 180, more than 210
values; Stroke carries 40 parameters of 150 values for the generator
benchmark); they are not the sizes of any study, except that Parkinson uses
the 36 of its gait study. Draws outside physical bounds are redrawn (for
example no negative ranges of motion).

**Verification.** No figure could be checked against its original on the
machine this data set was made on (no network access). The figures marked
"brief" were given in the project brief with their source and are used as
given; they should be checked against the papers before any real use.
Everything marked **assumption** is an illustrative value chosen to be
plausible, not taken from a source. Joint ranges of "Normal" are the system's
own default values (`Config/default_Values.ini`) with an assumed spread. Most
are close to common clinical range-of-motion tables, but not all: from memory
(not checked) those tables give about 180 degrees of shoulder abduction (the
default is 85) and about 80/70 degrees of wrist flexion/extension (the
defaults are 55/47.5). They are kept so that "Normal" matches what the
exporter assumes for an unimpaired user.

The data checks in `tests/data/` (run by `make test` as `test_data`) parse
every file strictly and through the suite's own readers. This README is
generated by the same script.

## Layout

| Path | What |
|---|---|
| `Config/Orvane_Parameters.xml` | every parameter name the programs know (root `Features`, one `Parameter` each) |
| `Config/default_Values.ini` | default capability values and units of a user |
| `Config/disabilities_info.ini` | `type` (modality, "None" for Normal) and `info` of every disability |
| `Data/MSP Data/<disability>_parameters.ini` | distribution information per parameter (motor and vision; "Normal" holds both) |
| `Data/MSP Data/<disability>/<parameter>_msp.data` | synthetic measured samples, one number per line |
| `Data/MSP Data/<disability>/<parameter>_literature.data` | the published distribution (section `DATA`: distribution, increases, m, s) |
| `Data/Generic VUM Repository/<Modality>/GVUM_<disability>.usi` | generic models; `Hearing/Occupational/` holds one in a subfolder for the recursive scan |
| `Data/Anthropometric Models/Anthropometric_*.usi` | an adult woman and an adult man (element `capabililtyModel`, spelled as the reader expects) |
| `Data/Anthropometric Models/Persona_*.usi` | two personas in the generic-model format |
| `Data/Exported Models`, `Data/Postures`, `Data/DesignReports` | empty folders the programs write to or open dialogs in |

## File conventions

- Motor information: `t=Parametric` with `i` = distribution name, TAB, the
  number of values that follow, TAB, the values (Gaussian: mean, sd; Levy:
  location, scale; Gamma: shape, scale; Uniform: lower, upper; Exponential:
  rate; the generator reads an exponential over rate..10 x rate, so its
  samples are rate + Exp(rate) within that range; a Levy's samples are cut at
  90 %% double support). A Gaussian Mixture gives the component count and then per component
  its number, mean, sd and weight. `t=smallSample` gives
  `d1, a1, b1, d2, a2, b2, w` (the weight w belongs to the second component).
  A parameter without a section is estimated from its measured samples.
- Vision information: decimal acuity and sensitivities as fractions of normal
  on a 0..1 scale, Gaussian `m`/`s`; blind-spot rows `d=Uniform` with `min`/`max`
  (the count as whole numbers). Blind-spot area and size are fractions of the
  field used by the simulation, opacity is the fraction of light lost inside a
  spot. Vision "Normal" and "Cataract" generic models hold no blind spots, so
  the blind-spot rows of their files (tiny ranges) are never used.
- Units: lengths m, velocity cm/sec (the unit the exported document states),
  gait cycle s, cadence steps/minute, double support %% gait cycle, asymmetry
  as a ratio (>= 1), joint ranges and weight shift degrees, forces N, elbow and
  shoulder torques Nm (note: the default-value file labels them "N"),
  human-transfer-function times sec and frequencies rad/sec, tracking error
  mm, Fitts coefficients sec and sec/bit.
- Literature files: "published" ones carry a figure of the table below;
  every parameter left to the estimation without a published figure gets an
  "assumed" literature file (marked so in a comment line) holding the
  distribution its samples were drawn from, because the default (hybrid)
  estimation pools the samples with users drawn from the literature
  distribution and yields no curve without one.
- `increases=1` in a literature file means a larger value is a more affected
  user (delays, gait cycle, double support, step width, asymmetry, weight
  shift, Fitts coefficients and the transfer-function terms); note that the
  generator applies its own rule (only the HTT_ names except HTT_tau) when it
  picks the quantile.
- Motor side: the Stroke group is modelled with a paretic left side.

"""

SOURCE_NOTES = [
    ("Velocity (cm/sec)", "m/s figures times 100"),
    ("Step Length of Normal and Parkinson", "half the published stride length (assumption that steps are symmetric)"),
    ("Glaucoma blind-spot opacity", "range 1 - 10^(MD/10) for MD = mean +/- sd of the field mean deviation "
                                    "(a perimetric dB is 10 log10 of a sensitivity ratio); using it as the "
                                    "opacity of a spot is an assumption"),
    ("Cataract visual acuity", "0.35 logMAR = decimal 10^-0.35 = 0.45; sd 0.15 is an assumption"),
    ("Cataract contrast sensitivity", "area 1.06 +/- 0.16 divided by an assumed normal area of 1.40"),
    ("Presbycusis thresholds", "mean of the male and female ISO 7029 medians, rounded to 0.5 dB, both ears"),
    ("Noise Induced thresholds", "assumption: the usual audiometric notch at 4 kHz"),
    ("ACT-R defaults", ":rt 0, :lf 1.0 s, :dat 0.05 s, :visual-attention-latency 0.085 s, "
                       ":motor-feature-prep-time 0.05 s are the architecture's usual defaults as remembered, "
                       "not checked against the manual; :ans 0.25 and :bll 0.5 are common choices "
                       "(the architecture leaves them off); all MCI overlays are assumptions"),
    ("Anthropometric models", "assumption: round adult values of the order published in large surveys, "
                              "not taken from one table"),
]


def describe_info(info, mean, sd):
    if info is None:
        return "samples ~ N(%s, %s); estimated by regression" % (num(mean), num(sd))
    if info[0] == "Samples":
        return "samples ~ " + describe_info(("Parametric",) + tuple(info[1:]), mean, sd) + "; estimated by regression"
    if info[0] == "smallSample":
        _, d1, a1, b1, d2, a2, b2, w = info
        return "smallSample: %s(%s, %s) + %s x %s(%s, %s)" % (d1, num(a1), num(b1), num(w), d2, num(a2), num(b2))
    kind = info[1]
    if kind == "Gaussian Mixture":
        return "Gaussian Mixture: " + " + ".join("%s x N(%s, %s)" % (num(w), num(m), num(s)) for m, s, w in info[2])
    return "%s(%s)" % (kind, ", ".join(num(v) for v in info[2:]))


def describe_source(src):
    if src.startswith("fig:"):
        f = FIGURES[src[4:]]
        sd = (" +/- %s" % num(f["sd"])) if f["sd"] is not None else ""
        return "%s%s %s; %s; %s (brief)" % (num(f["mean"]), sd, f["unit"], f["population"], f["source"])
    return "**" + src + "**" if src == A else "**" + src.replace("assumption", "assumption", 1) + "**"


CORRELATION_NOTE = """
## Correlations of the Stroke population

`Data/Correlations/Stroke.correlation` joins the demo Stroke parameters when a
population is drawn (`usergen --batch --motor Stroke --population N
--correlation Data/Correlations/Stroke.correlation`). It is hand-written, not
made by this script. **Assumption, not measured:** in the affected (left) arm of
a hemiparetic stroke the joint ranges fall together with the severity, so
neighbouring joints of that arm are correlated (Spearman 0.6 shoulder flexion /
abduction, 0.5 shoulder / elbow, elbow / pronation and wrist flexion /
extension, 0.4 elbow / wrist flexion and pronation / wrist flexion); left and
right of the same joint (elbow, wrist pronation, flexion and extension, hip
flexion and extension, knee flexion) are weakly correlated (Spearman 0.3), as
age and general condition act on both sides. The shoulder ranges are one value
for both arms in the generated model. The matrix is positive definite (checked
by the generator tests)."""


def make_readme():
    out = [README_HEAD % {"seed": MASTER_SEED}]
    out.append("## Published figures used\n")
    out.append("| Figure | Value | Unit | Population | Source | Checked |")
    out.append("|---|---|---|---|---|---|")
    for key, f in FIGURES.items():
        if "values" in f:
            value = ", ".join(num(v) for v in f["values"]) + " (250..8000 Hz)"
        else:
            value = num(f["mean"]) + ((" +/- " + num(f["sd"])) if f["sd"] is not None else "")
        out.append("| %s | %s | %s | %s | %s | %s |" % (key, value, f["unit"], f["population"], f["source"],
                                                      "yes" if f["verified"] else "no (brief)"))
    out.append("\n## Derived values\n")
    out.append("| What | How |")
    out.append("|---|---|")
    out += ["| %s | %s |" % n for n in SOURCE_NOTES]
    for disability, rows in MOTOR.items():
        out.append("\n## Motor: %s\n" % disability)
        out.append("| Parameter | Unit | Distribution | Samples | Literature file | Source |")
        out.append("|---|---|---|---|---|---|")
        for name, mean, sd, n, info, lit, src in rows:
            literature = "published" if lit else ("assumed N(%s, %s)" % (num(mean), num(sd))
                                                  if not has_information(info) else "none")
            out.append("| %s | %s | %s | %s | %s | %s |" % (
                name, unit_of(name), describe_info(info, mean, sd), n if n else "none",
                literature, describe_source(src)))
    out.append("\n## Vision\n")
    out.append("| Disability | Acuity | Contrast | Glare | Spectral L / M / S | Blind-spot area, size, opacity, count | Source |")
    out.append("|---|---|---|---|---|---|---|")
    vision_src = {"Normal": "**assumption**", "Glaucoma": "opacity from glaucoma_md (brief, derived); the rest **assumption**",
                  "Cataract": "acuity from cataract_va, contrast from cataract_cs_area (brief, derived); the rest **assumption**",
                  "Macular Degeneration": "**assumption**"}
    for d, v in VISION.items():
        g = lambda k: "%s +/- %s" % (num(v[k][0]), num(v[k][1]))
        sp = v["spots"]
        spots = ("; ".join("%s..%s" % (num(sp[k][0]), num(sp[k][1])) for k in ("area", "size", "opacity", "count"))
                 if v["has_spots"] else "none (generic model has no blind spots)")
        out.append("| %s | %s | %s | %s | %s / %s / %s | %s | %s |" % (
            d, g("va"), g("cs"), g("glare"), num(v["long"][0]), num(v["middle"][0]), num(v["short"][0]), spots,
            vision_src[d]))
    out.append("\n## Hearing (dB HL at 250, 500, 1000, 2000, 4000, 8000 Hz)\n")
    out.append("| Disability | Left | Right | Source |")
    out.append("|---|---|---|---|")
    hearing_src = {"Normal": "0 dB HL is the audiometric reference by definition",
                   "Presbycusis 60": "iso7029_m60, iso7029_f60 (brief)", "Presbycusis 70": "iso7029_m70, iso7029_f70 (brief)",
                   "Noise Induced": "**assumption**"}
    for d, h in HEARING.items():
        out.append("| %s | %s | %s | %s |" % (d, ", ".join(num(float(x)) for x in h["left"]),
                                             ", ".join(num(float(x)) for x in h["right"]), hearing_src[d]))
    out.append("\n## Cognitive (ACT-R)\n")
    out.append("| Module | Parameter | ICF | Default | Units | Overlay for Mild Cognitive Impairment |")
    out.append("|---|---|---|---|---|---|")
    for module, name, icf, default, units in ACTR_BASE:
        out.append("| %s | %s | %s | %s | %s | %s (**assumption**) |" % (module, name, icf, default, units,
                                                                        ACTR_MCI_OVERLAY.get(name, default)))
    out.append("\n## Known limits\n")
    out.append("- The generic-model reader takes in no hip or knee torques/forces, no wrist radial/ulnar deviation "
               "and no spinal column, so \"Hip Flexion Torque\", \"Hip Extension Torque\", \"Knee Flexion Force\", "
               "\"Knee Extension Force\", \"Wrist Ulnar/Radial Left/Right\", \"Sagittal Flexion Torso\" and "
               "\"Lateral Flexion Torso\" are configured but no disability offers them; they carry no data here.")
    out.append("- \"Elbow Flexion Left\" and \"Elbow Flexion Right\" are configured but have no row in the "
               "exporter's name table (the elbow's range travels as \"Elbow Extension Left/Right\"); no disability "
               "carries data for them.")
    out.append("- \"Fingers Extension\" is offered through the gait weight-shift entry of a generic model, so it "
               "always comes together with \"Weight Shift\".")
    out.append("- A parameter's offer depends only on its entry in the generic model; the values in the generic "
               "models are the typical values of the rows above and are not used for generation.")
    out.append(CORRELATION_NOTE)
    write(["Data", "README.md"], "\n".join(out) + "\n")



def make_keep_files():
    for folder in (["Data", "Exported Models"], ["Data", "Postures"], ["Data", "DesignReports"]):
        write(folder + [".gitkeep"], "")


def main():
    remove_generated_files()
    make_parameter_list()
    make_default_values()
    make_disabilities_info()
    make_parameter_files()
    make_samples()
    make_generic_models()
    make_anthropometric_models()
    make_personas()
    make_keep_files()
    make_readme()


if __name__ == "__main__":
    main()
