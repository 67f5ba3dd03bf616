#!/usr/bin/env python3
"""The floors as the linker sees them, read from the libraries' symbols.

Fails, naming the symbol and both libraries, when
- a library uses a symbol that only a library on its own floor or a higher
  one defines (symbols no library of ours defines are the system's),
- a class has a member, its vtable or its typeinfo defined in a library
  other than the one whose folder declares the class, or
- a name private to a source file (in an anonymous namespace) is defined in
  two objects of a library compiled in batches: two of its sources use the
  same private name, which the build accepts only while they compile in
  different batches. What is inlined away leaves no symbol: a Debug build
  shows more than an optimised one.

Only strong definitions count as where a class is defined: inline
functions, templates and the vtables of classes without a key function are
emitted, weak, by every library that uses them.

Run as
  MoCheckSymbols.py --manifest <file> --source-dir <root> [--nm <nm>]
where each line of the manifest is
"floor<TAB>folder<TAB>library<TAB>archive<TAB>batched" (written by
mo_write_library_manifest in cmake/MoLayers.cmake).
"""

import argparse
import concurrent.futures
import os
import re
import subprocess
import sys

STRONG = set("TDBRGSC")
WEAK = set("WVu")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".mm")

# A class or struct with a body (not a declaration, not an enum class).
CLASS_RE = re.compile(
    r"(?<![\w:])(enum\s+)?(?:class|struct)\s+(?:alignas\([^)]*\)\s+)?([A-Za-z_]\w*)\s*(?:final\s*)?(?::(?!:)[^;{()]*)?\{")
NAMESPACE_RE = re.compile(r"\bnamespace\s+([A-Za-z_]\w*)\s*\{")
COMMENT_RE = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)


class Library:
    def __init__(self, floor, folder, name, archive, batched):
        self.floor, self.folder, self.name, self.archive = floor, folder, name, archive
        self.batched = batched
        self.strong = set()
        self.defined = set()
        self.undefined = set()
        # Private name -> the members (objects) that define it.
        self.private = {}

    def label(self):
        return f"{self.name} ({self.folder}, floor {self.floor})"


def read_manifest(path):
    libraries = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line:
                floor, folder, name, archive, batched = line.split("\t")
                libraries.append(Library(int(floor), folder, name, archive, batched == "1"))
    return libraries


ANONYMOUS = "(anonymous namespace)::"
PRIVATE_NAME_RE = re.compile(r"[A-Za-z_]\w*")
LOCAL = set("tdbr")


def private_names(symbol):
    """The file-private names a local symbol names: each name inside an
    anonymous namespace, with the namespaces around it (a function or
    variable of its own, or a type in its signature or template arguments)."""
    names = set()
    if "[clone" in symbol:
        return names
    at = symbol.find(ANONYMOUS)
    while at >= 0:
        start = at
        while start > 0 and (symbol[start - 1].isalnum() or symbol[start - 1] in "_:"):
            start -= 1
        match = PRIVATE_NAME_RE.match(symbol, at + len(ANONYMOUS))
        if match:
            names.add(symbol[start:at] + match.group(0))
        at = symbol.find(ANONYMOUS, at + len(ANONYMOUS))
    return names


def read_symbols(nm, library):
    out = subprocess.run([nm, "-C", library.archive], check=True, capture_output=True, text=True).stdout
    member = None
    for line in out.splitlines():
        if line.endswith(":") and " " not in line:
            member = line[:-1]
            continue
        # "<value> <type> <name>", the value blank for undefined symbols.
        parts = line.split(" ", 2) if line[:1] != " " else ["", *line.strip().split(" ", 1)]
        if len(parts) != 3 or len(parts[1]) != 1:
            continue
        kind, name = parts[1], parts[2]
        if kind == "U":
            library.undefined.add(name)
        elif kind in STRONG:
            library.strong.add(name)
            library.defined.add(name)
        elif kind in WEAK:
            library.defined.add(name)
        elif kind in LOCAL:
            for private in private_names(name):
                library.private.setdefault(private, set()).add(member)
    # What one member uses and another defines stays inside the library.
    library.undefined -= library.defined


def folder_of(path, folders):
    best = None
    for folder in folders:
        if (path == folder or path.startswith(folder + "/")) and (best is None or len(folder) > len(best)):
            best = folder
    return best


def declared_classes(source_dir, folders):
    """Class name -> {folder: first file declaring it}; namespace names."""
    classes, namespaces = {}, set()
    tops = sorted({folder.split("/")[0] for folder in folders})
    for top in tops:
        for root, _, files in os.walk(os.path.join(source_dir, top)):
            for file in sorted(files):
                if not file.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(root, file)
                rel = os.path.relpath(path, source_dir).replace(os.sep, "/")
                folder = folder_of(rel, folders)
                if folder is None:
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = COMMENT_RE.sub(" ", f.read())
                for match in CLASS_RE.finditer(text):
                    if not match.group(1):
                        classes.setdefault(match.group(2), {}).setdefault(folder, rel)
                namespaces.update(NAMESPACE_RE.findall(text))
    return classes, namespaces


def split_top(text, separator):
    """Splits at separators outside <> and ()."""
    parts, depth, start, i = [], 0, 0, 0
    while i < len(text):
        c = text[i]
        if c in "<(":
            depth += 1
        elif c in ">)":
            depth -= 1
        elif depth == 0 and text.startswith(separator, i):
            parts.append(text[start:i])
            i += len(separator)
            start = i
            continue
        i += 1
    parts.append(text[start:])
    return parts


OPERATOR_RE = re.compile(r"(?<![\w])operator(?![\w])")
SPECIAL_PREFIXES = ("non-virtual thunk to ", "virtual thunk to ", "covariant return thunk to ")
CLASS_PREFIXES = ("vtable for ", "typeinfo for ", "typeinfo name for ", "VTT for ")


def qualifiers(symbol):
    """The scopes a symbol's entity lives in, outermost first, and whether
    the symbol is the class's own (vtable, typeinfo)."""
    for prefix in SPECIAL_PREFIXES:
        if symbol.startswith(prefix):
            symbol = symbol[len(prefix):]
    if symbol.startswith("construction vtable for "):
        symbol = "vtable for " + symbol.split("-in-", 1)[-1]
    for prefix in CLASS_PREFIXES:
        if symbol.startswith(prefix):
            return [part.split("<", 1)[0] for part in split_top(symbol[len(prefix):], "::")]
    if symbol.startswith("("):
        return []
    # The entity's name ends where its parameters or an operator begin.
    depth, end = 0, len(symbol)
    for i, c in enumerate(symbol):
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif depth == 0 and (c == "(" or OPERATOR_RE.match(symbol, i)):
            end = i
            break
    head = split_top(symbol[:end], " ")[-1]
    return [part.split("<", 1)[0] for part in split_top(head, "::")[:-1]]


def owner_of(symbol, classes, namespaces):
    """The outermost class of ours the symbol belongs to, if any. A name that
    is a namespace somewhere is not taken for a class."""
    return next((scope for scope in qualifiers(symbol) if scope in classes and scope not in namespaces), None)


def check(libraries, source_dir):
    """The offences, each a line naming the symbol and both libraries."""
    offences = []
    by_symbol = {}
    for library in libraries:
        for name in library.defined:
            by_symbol.setdefault(name, []).append(library)

    def below(user, definer):
        return definer.folder == user.folder or definer.floor < user.floor

    for library in libraries:
        for name in sorted(library.undefined):
            definers = by_symbol.get(name)
            if definers and not any(below(library, d) for d in definers):
                owner = min(definers, key=lambda d: (d.floor, d.name))
                offences.append(f"{library.label()} uses {name}, defined in {owner.label()}, which is not below it")

    folders = sorted({library.folder for library in libraries})
    library_of = {}
    for library in libraries:
        library_of.setdefault(library.folder, library)
    classes, namespaces = declared_classes(source_dir, folders)
    for library in libraries:
        # A class's vtable and typeinfo are emitted, weak, where its key
        # function is: they are reported with the class's strong members.
        strays = {}
        for name in sorted(library.strong):
            owner = owner_of(name, classes, namespaces)
            if owner and library.folder not in classes[owner]:
                strays.setdefault(owner, []).append(name)
        for name in sorted(library.defined - library.strong):
            owner = owner_of(name, classes, namespaces)
            if owner in strays and name.startswith(CLASS_PREFIXES):
                strays[owner].append(name)
        for owner, names in sorted(strays.items()):
            folder, header = sorted(classes[owner].items())[0]
            home = library_of[folder].label() if folder in library_of else folder
            for name in names:
                offences.append(
                    f"class {owner} (declared in {header}, library {home}) has {name} defined in {library.label()}")

    for library in (library for library in libraries if library.batched):
        for name, members in sorted(library.private.items()):
            if len(members) > 1:
                files = sources_naming(source_dir, library.folder, name.rsplit("::", 1)[-1])
                offences.append(f"{library.label()} has the file-private name {name} in more than one source: "
                                + (", ".join(files) if files else ", ".join(sorted(members))))
    return offences


def sources_naming(source_dir, folder, name):
    """The sources of a library's folder that name the identifier."""
    word = re.compile(r"\b" + re.escape(name) + r"\b")
    found = []
    for root, _, files in os.walk(os.path.join(source_dir, folder)):
        for file in sorted(files):
            if file.endswith((".cpp", ".mm")):
                path = os.path.join(root, file)
                with open(path, encoding="utf-8", errors="replace") as f:
                    if word.search(COMMENT_RE.sub(" ", f.read())):
                        found.append(os.path.relpath(path, source_dir).replace(os.sep, "/"))
    return sorted(found)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--nm", default="nm")
    args = parser.parse_args()
    libraries = read_manifest(args.manifest)
    missing = [library.archive for library in libraries if not os.path.exists(library.archive)]
    if missing:
        print("not built yet: " + ", ".join(missing), file=sys.stderr)
        return 2
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        list(pool.map(lambda library: read_symbols(args.nm, library), libraries))
    offences = check(libraries, args.source_dir)
    for offence in offences:
        print(offence)
    if offences:
        print(f"{len(offences)} offence(s): symbols that cross the floors (listed in cmake/MoLayers.cmake), "
              "classes defined away from their library, or private names repeated in a library", file=sys.stderr)
        return 1
    print(f"{len(libraries)} libraries: every symbol used is defined below, every class in its own library, "
          "every private name in one source")
    return 0


if __name__ == "__main__":
    sys.exit(main())
