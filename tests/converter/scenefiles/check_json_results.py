#!/usr/bin/env python3
"""Every line `vacuize convert --json` writes is one JSON object that the
schema in docs/ accepts: a converted batch, the same batch again (up to
date), a scene with nothing to convert and a scene that fails, alone and in
a batch. Standard output holds nothing else. So for `vacuize restore
--json` and its schema: a batch of a scene restored, one whose null was
deleted since (named, and counted), one refused (its refusal said) and one
without its sidecar, the same batch again (up to date), and a scene alone.
   check_json_results.py VACUIZE SCHEMA RESTORE_SCHEMA WORK_FOLDER"""
import json
import os
import shutil
import subprocess
import sys

import jsonschema

vacuize, schema_path, restore_schema_path, work = sys.argv[1:5]
here = os.path.dirname(os.path.abspath(__file__))


def validator_of(path):
    schema = json.load(open(path))
    jsonschema.Draft202012Validator.check_schema(schema)
    return jsonschema.Draft202012Validator(schema)


validator = validator_of(schema_path)

shutil.rmtree(work, ignore_errors=True)
for shot in ("a", "b"):
    os.makedirs(f"{work}/shots/{shot}")
    shutil.copy(f"{here}/samples/LWS/move_x.lws", f"{work}/shots/{shot}/scene.lws")
shutil.copy(f"{here}/expected/move_x_current.lws", f"{work}/shots/a/converted.lws")
open(f"{work}/shots/b/broken.lws", "w").write("not a scene\n")

runs = [
    (["--output-dir", f"{work}/out", "--select-all"], {"converted", "nothing to convert", "failed"}),
    (["--output-dir", f"{work}/out", "--select-all"], {"up to date", "failed"}),
]
scenes = [f"{work}/shots/a/scene.lws", f"{work}/shots/b/scene.lws", f"{work}/shots/a/converted.lws",
          f"{work}/shots/b/broken.lws"]
failed = False
for options, statuses in runs:
    done = subprocess.run([vacuize, "convert", "--json", *options, *scenes], capture_output=True, text=True)
    results = [json.loads(line) for line in done.stdout.splitlines()]
    for result in results:
        errors = [error.message for error in validator.iter_errors(result)]
        if errors:
            failed = True
            print(f"FAIL {result}: {errors}")
    seen = {result["status"] for result in results}
    if len(results) != len(scenes) or seen != statuses or done.returncode != 2:
        failed = True
        print(f"FAIL {options}: exit {done.returncode}, statuses {seen}, wanted {statuses}:\n{done.stdout}{done.stderr}")
single = subprocess.run([vacuize, "convert", "--json", "--dry-run", scenes[0]], capture_output=True, text=True)
result = json.loads(single.stdout)
if list(validator.iter_errors(result)) or result["output"] is not None or single.returncode != 0:
    failed = True
    print(f"FAIL a dry run: {single.stdout}{single.stderr}")
print("FAIL" if failed else "PASS", "--json results against", schema_path)

# Restore: the two scenes converted above, one of them with its null
# deleted since; a copy with a sidecar from before the record; one without.
restore_validator = validator_of(restore_schema_path)
light = f"{work}/out"
text = open(f"{light}/b/scene.lws").read()
start = text.index("AddNullObject")
open(f"{light}/b/scene.lws", "w").write(text[:start] + text[text.index("\n\n", start) + 2:])
shutil.copy(f"{light}/a/scene.lws", f"{light}/a/old.lws")
open(f"{light}/a/old.lws.vacuize.json", "w").write('{"items": [{"id": "10000000", "name": "simple_cube.lwo"}]}\n')
shutil.copy(f"{light}/a/scene.lws", f"{light}/a/alone.lws")
restored = [f"{light}/a/scene.lws", f"{light}/b/scene.lws", f"{light}/a/old.lws", f"{light}/a/alone.lws"]
wanted = {  # input: status, exit code, objects restored, deleted, whether refused
    restored[0]: ("restored", 0, 1, [], False),
    restored[1]: ("restored", 0, 0, ["simple_cube.lwo"], False),
    restored[2]: ("failed", 1, 0, [], True),
    restored[3]: ("failed", 2, 0, [], False),
}
# Run again, the scenes restored are up to date.
again = dict(wanted)
again.update({restored[0]: ("up to date", 0, 0, [], False), restored[1]: ("up to date", 0, 0, [], False)})
for run in (wanted, again):
    done = subprocess.run([vacuize, "restore", "--json", "--output-dir", f"{work}/full", *restored],
                          capture_output=True, text=True)
    results = {result["input"]: result for result in (json.loads(line) for line in done.stdout.splitlines())}
    for input, (status, code, objects, deleted, refused) in run.items():
        result = results.get(input)
        errors = [error.message for error in restore_validator.iter_errors(result)] if result else ["no result"]
        if result and (result["status"], result["exitCode"], result["counts"]["objectsRestored"], result["deleted"],
                       bool(result["refusals"])) != (status, code, objects, deleted, refused):
            errors.append(f"wanted {status}, exit {code}, {objects} restored, deleted {deleted}, refused {refused}")
        if result and result["counts"]["deletedSkipped"] != len(result["deleted"]):
            errors.append("deletedSkipped is not the number of names deleted")
        if errors:
            failed = True
            print(f"FAIL restore {input}: {result}: {errors}")
    if len(results) != len(restored) or done.returncode != 2:
        failed = True
        print(f"FAIL restore: exit {done.returncode}, {len(results)} results:\n{done.stdout}{done.stderr}")
single = subprocess.run([vacuize, "restore", "--json", restored[0], "-o", f"{work}/alone.lws"], capture_output=True,
                        text=True)
result = json.loads(single.stdout)
if list(restore_validator.iter_errors(result)) or result["output"] != f"{work}/alone.lws" or single.returncode != 0:
    failed = True
    print(f"FAIL a restore alone: {single.stdout}{single.stderr}")
print("FAIL" if failed else "PASS", "--json results of restore against", restore_schema_path)
sys.exit(1 if failed else 0)
