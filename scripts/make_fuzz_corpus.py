#!/usr/bin/env python3
"""Writes the fuzz seeds (fuzz/corpus/<target>/) and dictionaries
(fuzz/dict/<target>.dict): small valid files from Data/ and Config/, the
hostile cases every reader must survive (truncated, garbage, deep nesting,
odd numbers, odd line ends), and the tokens of each format taken from the
valid files. Files already in a corpus are left alone (findings and merged
inputs stay); run from anywhere, then commit what changed."""

import glob
import os
import random
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MAX_SEED = 32 * 1024  # larger valid files go in truncated only

XML_HEAD = b'<?xml version="1.0" encoding="UTF-8"?>\n'


def data(*pattern):
    return sorted(glob.glob(os.path.join(ROOT, *pattern)))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def xml_bad(valid):
    """The XML cases every reader gets, built around one valid file."""
    root = re.search(rb"<([A-Za-z_][\w.-]*)", valid.replace(XML_HEAD, b""))
    name = root.group(1) if root else b"Root"
    cases = {
        "bad_empty": b"",
        "bad_whitespace": b"  \n\t\r\n ",
        "bad_wrong_root": XML_HEAD + b"<NotThis><Child a='1'/></NotThis>",
        "bad_two_roots": XML_HEAD + b"<" + name + b"/><" + name + b"/>",
        "bad_mismatched": XML_HEAD + b"<" + name + b"><a></b></" + name + b">",
        "bad_duplicate_attribute": XML_HEAD + b"<" + name + b" name='a' name='b'/>",
        "bad_numbers": XML_HEAD + b"<" + name + b" a='abc' b='1.5xyz' c='nan' d='1e999' e='' f='inf'"
                       b" g='-0' h='0x1p3' i='1,5'/>",
        "bad_deep": b"<" + name + b">" + b"<a>" * 5000,
        "bad_entity_bomb": b'<?xml version="1.0"?>\n<!DOCTYPE r [<!ENTITY a "aaaaaaaaaa">'
                           b'<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">'
                           b'<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">]>\n<' + name + b">&c;</" + name + b">",
        "bad_external_entity": b'<?xml version="1.0"?>\n<!DOCTYPE r [<!ENTITY x SYSTEM "file:///etc/passwd">]>\n<'
                               + name + b">&x;</" + name + b">",
        "bad_nul_after_space": XML_HEAD + b"<" + name + b">  \x00  </" + name + b">",
        "bad_encoding": b'<?xml version="1.0" encoding="ISO-8859-1"?>\n<' + name + b" n='\xe9\xff'/>",
        "bad_bom_crlf": b"\xef\xbb\xbf" + valid.replace(b"\n", b"\r\n"),
        "bad_garbage": bytes(random.Random(7).randrange(256) for _ in range(512)),
    }
    for pct in (10, 30, 50, 70, 90):
        cases["bad_truncated_%d" % pct] = valid[: len(valid) * pct // 100]
    return cases


def ini_bad(valid):
    return {
        "bad_empty": b"",
        "bad_no_section": b"m=1\ns=2\n",
        "bad_duplicates": b"[DATA]\nm=1\nm=2\n[DATA]\nm=3\n[data]\nM=4\n",
        "bad_no_equals": b"[DATA]\nm\n=\n==\n[\n]\n[]\n",
        "bad_empty_value": b"[DATA]\nm=\ns= \n",
        "bad_long_value": b"[DATA]\nm=" + b"9" * 1024 + b"\nn=" + b"x" * 65536 + b"\n",
        "bad_crlf_bom": b"\xef\xbb\xbf" + valid.replace(b"\n", b"\r\n"),
        "bad_bare_cr": valid.replace(b"\n", b"\r"),
        "bad_latin1": b"[DATA]\nname=caf\xe9\nm=\xff\xfe\n",
        "bad_inline_comment": b"[DATA]\nm=12 ; note\ns=3 # note\nn=4   \n",
        "bad_numbers": b"[DATA]\nm=abc\ns=-1e999\nn=1e-400\nmin=nan\nmax=inf\nk=0x1p3\nj=1,5\ni=+7\n",
        "bad_nul": b"[DATA]\nm=1\x002\n",
        "bad_garbage": bytes(random.Random(11).randrange(256) for _ in range(512)),
        "bad_truncated_50": valid[: len(valid) // 2],
    }


def numbers_bad(valid):
    return {
        "bad_empty": b"",
        "bad_whitespace": b" \n\t \n",
        "bad_one": b"12.5\n",
        "bad_two": b"12.5 13\n",
        "bad_all_equal": b"7 7 7 7 7 7 7 7 7 7\n",
        "bad_tokens": b"nan inf 1e999 1e-400 0x1p3 1,5 1.5abc +3 -inf\n",
        "bad_bom_crlf": b"\xef\xbb\xbf" + valid.replace(b"\n", b"\r\n"),
        "bad_bare_cr": valid.replace(b"\n", b"\r"),
        "bad_nul": b"1 2 3\x00 4 5\n",
        "bad_huge_values": b"1e308 -1e308 1e308 -1e308 1e307\n",
        "bad_garbage": bytes(random.Random(13).randrange(256) for _ in range(512)),
    }


def posture_bad():
    return {
        "bad_empty": b"",
        "bad_no_angles": b"RightShoulder_joint\n",
        "bad_four_angles": b"RightShoulder_joint 1 2 3 4\n",
        "bad_numbers": b"RightElbow_joint nan\nLeftElbow_joint 1e999\nNeck_joint 0x1p3 1,5\n",
        "bad_too_big": b"RightElbow_joint 361\n",
        "bad_nul": b"RightElbow_joint 10\x00\n",
        "bad_bom_crlf_cr": b"\xef\xbb\xbfRightElbow_joint 10\r\nLeftElbow_joint 5\rNeck_joint 1 # c\n",
    }


def args_bad(options):
    cases = {
        "bad_empty": b"",
        "bad_unknown": b"--nope\n",
        "bad_missing_value": options[0].encode() + b"\n",
        "bad_empty_lines": b"\n\n\n",
        "bad_long": b"--" + b"x" * 4096 + b"\n",
        "bad_nul": options[0].encode() + b"\x00\nv\n",
        "bad_latin1": options[0].encode() + b"\ncaf\xe9\n",
    }
    return cases


def tokens_of_xml(texts):
    toks = set()
    for t in texts:
        toks.update(re.findall(rb"</?([A-Za-z_][\w.-]*)", t))
        toks.update(re.findall(rb"\s([A-Za-z_][\w.-]*)=", t))
    out = set()
    for t in toks:
        out.update({b"<" + t + b">", b"</" + t + b">", b" " + t + b'="'})
    out.update({b'<?xml version="1.0"?>', b"<!--", b"-->", b"<![CDATA[", b"]]>", b"/>", b"&amp;", b"&#0;",
                b"<!DOCTYPE", b"<!ENTITY", b'"nan"', b'"1e999"', b'"-1"', b'"0"', b'"true"', b'"false"'})
    return out


def tokens_of_ini(texts):
    out = {b"[", b"]", b"=", b";", b"#", b"\r\n", b"nan", b"inf", b"1e999", b"-1", b"0x1p3", b"1,5"}
    for t in texts:
        out.update(b"[" + s + b"]" for s in re.findall(rb"^\[([^\]\r\n]+)\]", t, re.M))
        out.update(k + b"=" for k in re.findall(rb"^([^=\[\];#\r\n]+)=", t, re.M))
        out.update(v for v in re.findall(rb"^[^=\[\r\n]+=([A-Za-z][^\r\n]*)", t, re.M) if len(v) < 40)
    return out


NUMBER_TOKENS = {b" ", b"\n", b"\r\n", b"\t", b"-", b"+", b".", b"e", b"E", b"e-", b"e+", b"nan", b"inf", b"NaN",
                 b"1e999", b"1e-400", b"0x1p3", b"1,5", b"0", b"-0", b"1.5abc", b"\xef\xbb\xbf"}


def dict_line(i, tok):
    esc = "".join(chr(b) if 32 <= b < 127 and b not in (34, 92) else "\\x%02x" % b for b in tok)
    return 'kw%d="%s"' % (i, esc)


def write_target(name, valid, bad, tokens):
    corpus = os.path.join(ROOT, "fuzz", "corpus", name)
    os.makedirs(corpus, exist_ok=True)
    written = 0
    for label, content in list(valid.items()) + list(bad.items()):
        path = os.path.join(corpus, label)
        if os.path.exists(path):
            continue
        with open(path, "wb") as f:
            f.write(content)
        written += 1
    os.makedirs(os.path.join(ROOT, "fuzz", "dict"), exist_ok=True)
    toks = sorted(t for t in tokens if 0 < len(t) <= 64)
    with open(os.path.join(ROOT, "fuzz", "dict", name + ".dict"), "w") as f:
        f.write("# Tokens of the format read by %s (made by scripts/make_fuzz_corpus.py).\n" % name)
        for i, t in enumerate(toks):
            f.write(dict_line(i, t) + "\n")
    print("%-30s %3d new seeds, %4d tokens" % (name, written, len(toks)))


def seeds(paths, ext=""):
    out = {}
    for p in paths:
        content = read(p)
        if len(content) > MAX_SEED:
            continue
        label = re.sub(r"[^A-Za-z0-9_.-]+", "_", os.path.basename(p))
        out["valid_" + label] = content
    return out


def xml_target(name, paths, extra=None):
    valid = seeds(paths)
    if extra:
        valid.update(extra)
    first = next(iter(valid.values())) if valid else XML_HEAD + b"<Root/>"
    write_target(name, valid, xml_bad(first), tokens_of_xml(list(valid.values())))


def args_target(name, options, valid_lines):
    valid = {"valid_%d" % i: ("\n".join(v) + "\n").encode() for i, v in enumerate(valid_lines)}
    toks = {o.encode() for o in options} | {b"\n", b"=", b"--", b"0", b"1", b"2", b"99", b"100", b"-1", b"x.xml"}
    write_target(name, valid, args_bad(options), toks)


def main():
    gvum = data("Data", "Generic VUM Repository", "*", "GVUM_*.usi")
    xml_target("fuzz_anthropometric", data("Data", "Anthropometric Models", "Anthropometric_*.usi"))
    xml_target("fuzz_gvum", gvum + data("Data", "Anthropometric Models", "Persona_*.usi"))
    xml_target("fuzz_design_report", data("Data", "DesignReports", "*.xml"))
    xml_target("fuzz_parameter_config", data("Config", "Orvane_Parameters.xml"))
    xml_target("fuzz_sim_avatar", data("Data", "Avatars", "*.xml"))
    xml_target("fuzz_sim_configuration", data("Data", "OrvSim-3D Configurations", "*.OS3Dconfig"))
    xml_target("fuzz_sim_scenario", data("Data", "TaskModels", "*.xml"))
    xml_target("fuzz_sim_scene", data("Data", "SceneModels", "*.xml"))
    xml_target("fuzz_sim_wheelchair", data("Data", "WheelchairModels", "*.xml"))
    # The user models are larger than a seed should be: their head and one
    # section stand in, the rest comes from the truncated cases.
    users = data("Data", "UserModels", "*.usi")
    user = read(users[0]) if users else XML_HEAD + b"<Root/>"
    xml_target("fuzz_sim_usermodel", [], {"valid_head.usi": user[:4096], "valid_whole_small.usi": user[:MAX_SEED]})
    report = (b"<SimulationReport name='kept'><User name='Alice' duration='1.0'>"
              b"<Joint name='RightElbow_joint' stats='10 20 5 8 40 2.5 6'>\n0 0 0 0 10 2 70\n"
              b"0.5 10 20 0 25 2.5 60\n1.0 20 20 0 40 3 50\n</Joint></User>"
              b"<User name='Average' duration='2' average='true'/></SimulationReport>")
    xml_target("fuzz_sim_report", [], {"valid_report.xml": report})
    for n in ("fuzz_modality_interfaces", "fuzz_modality_models", "fuzz_modality_modules"):
        files = data("fuzz", "corpus", n, "*.xml")
        xml_target(n, [], {os.path.basename(p): read(p) for p in files})

    params = data("Data", "MSP Data", "*_parameters.ini")
    write_target("fuzz_disability_parameters", seeds(params), ini_bad(read(params[0])),
                 tokens_of_ini([read(p) for p in params]))
    profiles = data("Config", "*.ini") + data("Data", "MSP Data", "Stroke", "*_literature.data")[:3]
    write_target("fuzz_private_profile", seeds(profiles), ini_bad(read(profiles[0])),
                 tokens_of_ini([read(p) for p in profiles]))
    lit = data("Data", "MSP Data", "*", "*_literature.data")[:6]
    write_target("fuzz_literature", seeds(lit), ini_bad(read(lit[0])), tokens_of_ini([read(p) for p in lit]))
    msp = data("Data", "MSP Data", "Stroke", "*_msp.data")[:6]
    write_target("fuzz_msp_data", seeds(msp), numbers_bad(read(msp[0])), NUMBER_TOKENS)
    posture = {"valid_posture.exp": b"# shoulder raised\nRightShoulder_joint 90 10 0\nRightElbow_joint 45\n"
                                    b"LeftShoulder_joint -20 0 5\n"}
    write_target("fuzz_sim_posture", posture, posture_bad(),
                 NUMBER_TOKENS | {b"#", b"RightShoulder_joint", b"RightElbow_joint", b"LeftShoulder_joint",
                                  b"LeftElbow_joint", b"Neck_joint", b"360", b"-360"})

    args_target("fuzz_usergen_args",
                ["--help", "-h", "--version", "--list", "--batch", "--percent", "--output", "--report",
                 "--anthropometric", "--persona", "--screenshots", "--motor", "--vision", "--hearing", "--cognitive"],
                [["--batch", "--motor", "Stroke", "--percent", "50", "--output", "out.usi"],
                 ["--batch", "--vision", "Glaucoma", "--hearing", "Normal", "--report", "r.json", "--output", "o.usi"],
                 ["--batch", "--persona", "p.usi", "--anthropometric", "a.usi", "--output", "o.usi"],
                 ["--list"], ["--help"], ["--version"], ["--percent", "0"], ["--percent", "99x"]])
    args_target("fuzz_workbench_args",
                ["--disability", "--parameter", "--screenshot", "--type", "--silent", "--diagnostics", "--json",
                 "--help", "--version"],
                [["--disability", "Stroke", "--parameter", "Push Force"],
                 ["--disability=Stroke", "--parameter=Push Force", "--silent"],
                 ["--disability", "Stroke", "--parameter", "Push Force", "--diagnostics", "--json"],
                 ["--help"], ["--version"], ["--silent=1"], ["--type", "9", "--screenshot", "x"]])
    args_target("fuzz_viewer_cascade_args",
                ["--scene", "--scenario", "--users", "--users-dir", "--design-report", "--csv", "--level",
                 "--collision-avoidance"],
                [["--scene", "Data/SceneModels/Kitchen.xml", "--scenario", "Data/TaskModels/ReachShelves.xml",
                  "--users", "Data/UserModels/NormalUser.usi", "Data/UserModels/WeakArmsUser.usi"],
                 ["--scene", "s.xml", "--scenario", "t.xml", "--users-dir", "Data/UserModels", "--level", "2",
                  "--collision-avoidance", "--csv", "out.csv", "--design-report", "r.xml"],
                 ["--scene", "s.xml", "--scenario", "t.xml", "--users"], ["--level", "3"]])
    args_target("fuzz_viewer_run_args",
                ["--config", "--scene", "--scenario", "--vum", "--avatar", "--report-dir", "--level",
                 "--collision-avoidance"],
                [["--config", "Data/OrvSim-3D Configurations/KitchenLimitedShoulder.OS3Dconfig"],
                 ["--scene", "s.xml", "--scenario", "t.xml", "--vum", "u.usi", "--avatar", "a.xml", "--level", "0",
                  "--collision-avoidance", "--report-dir", "out"],
                 ["--config", "c.OS3Dconfig", "--scene", "s.xml"], ["--level", "-1"], ["--report-dir", ""]])
    return 0


if __name__ == "__main__":
    sys.exit(main())
