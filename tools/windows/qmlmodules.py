#!/usr/bin/env python3
"""The QML modules in qmlimportscanner's answer on stdin, one a line: name, folder and
plugin, with "-" for a folder or plugin that the scanner did not find."""
import json
import sys

for entry in json.load(sys.stdin):
    if entry.get("type") == "module":
        print(entry["name"], entry.get("path", "-"), entry.get("plugin", "-"))
