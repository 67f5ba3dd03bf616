"""Each golden project record reads back with Python's json module as one
envelope of the record and the time, compact, every object's members in
order, and every value of the record a string."""

import json
import sys


def leaves(value, path):
    if isinstance(value, dict):
        for key, member in value.items():
            yield from leaves(member, path + "/" + key)
    elif isinstance(value, list):
        for index, member in enumerate(value):
            yield from leaves(member, "%s[%d]" % (path, index))
    else:
        yield path, value


failed = False
for name in sys.argv[1:]:
    with open(name, encoding="utf-8") as f:
        text = f.read().rstrip("\n")
    envelope = json.loads(text)
    problems = []
    if sorted(envelope) != ["project", "time"]:
        problems.append("members %r" % sorted(envelope))
    if text != json.dumps(envelope, separators=(",", ":"), sort_keys=True, ensure_ascii=False):
        problems.append("not compact with sorted members")
    problems += ["%s is %r, not a string" % (path, value) for path, value in leaves(envelope["project"], "project")
                 if not isinstance(value, str)]
    for problem in problems:
        print("%s: %s" % (name, problem))
    failed = failed or bool(problems)
sys.exit(1 if failed else 0)
