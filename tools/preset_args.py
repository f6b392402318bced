#!/usr/bin/env python3
"""Reads the builds of CMakePresets.json for tools/test.sh and tools/fuzz.sh.

  preset_args.py names
      the configure presets that are not hidden, one a line, in file order
  preset_args.py args NAME SOURCE_DIR
      the preset's build folder, then its cache variables as -DNAME=VALUE,
      one a line, with ${sourceDir} standing for SOURCE_DIR

The scripts configure with these arguments rather than `cmake --preset`, so
that they can build another source tree (tools/test.sh --source) by the
builds this tree defines.
"""

import json
import pathlib
import sys

PRESETS = pathlib.Path(__file__).resolve().parent.parent / "CMakePresets.json"


def configure_presets():
    with PRESETS.open(encoding="utf-8") as file:
        presets = json.load(file)["configurePresets"]
    by_name = {p["name"]: p for p in presets}

    def resolved(preset):
        # What a preset inherits comes first; its own settings win.
        inherits = preset.get("inherits", [])
        whole = {"cacheVariables": {}}
        for parent in [inherits] if isinstance(inherits, str) else inherits:
            whole = merged(whole, resolved(by_name[parent]))
        return merged(whole, preset)

    return [resolved(p) for p in presets if not p.get("hidden", False)]


def merged(base, preset):
    result = {**base, **{k: v for k, v in preset.items() if k != "cacheVariables"}}
    result["cacheVariables"] = {**base.get("cacheVariables", {}), **preset.get("cacheVariables", {})}
    return result


def value_text(value):
    if isinstance(value, dict):
        value = value["value"]
    if isinstance(value, bool):
        return "ON" if value else "OFF"
    return str(value)


def main(argv):
    if len(argv) == 2 and argv[1] == "names":
        for preset in configure_presets():
            print(preset["name"])
        return 0
    if len(argv) == 4 and argv[1] == "args":
        name, source = argv[2], argv[3]
        for preset in configure_presets():
            if preset["name"] != name:
                continue
            print(preset["binaryDir"].replace("${sourceDir}", source))
            for key, value in preset.get("cacheVariables", {}).items():
                print(f"-D{key}={value_text(value)}")
            return 0
        print(f"preset_args.py: no build named {name} in {PRESETS}", file=sys.stderr)
        return 1
    print("usage: preset_args.py names | args NAME SOURCE_DIR", file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
