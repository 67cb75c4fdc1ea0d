#!/usr/bin/env python3
"""Every line `vacuize convert --json` writes is one JSON object that the
schema in docs/ accepts: a converted batch, the same batch again (up to
date), a scene with nothing to convert and a scene that fails, alone and in
a batch. Standard output holds nothing else.
   check_json_results.py VACUIZE SCHEMA WORK_FOLDER"""
import json
import os
import shutil
import subprocess
import sys

import jsonschema

vacuize, schema_path, work = sys.argv[1:4]
here = os.path.dirname(os.path.abspath(__file__))
schema = json.load(open(schema_path))
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)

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
sys.exit(1 if failed else 0)
