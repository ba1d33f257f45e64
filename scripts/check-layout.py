#!/usr/bin/env python3
"""Checks the include graph against the README's "Layout" map.

The script host (host/) includes nothing from the binding modules, the
application shell or the tests; the engine and the platform layer include
nothing of the host or the bindings; a binding module (bindings/<name>/)
includes another module only when its line in the README's Layout section
names that module (as `bindings/<other>/`). Every module folder needs such a
line. Quoted includes are resolved the way the compiler does: the including
file's folder first, then the library's include directories.

Usage: check-layout.py [SOURCE_DIR]   (exit status 1 on any breach)
"""
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
INCLUDE_DIRS = ['', 'engine', 'host', 'Classes']
SOURCES = ('.cpp', '.cc', '.c', '.h', '.hpp', '.inc')
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder(rel):
    """The layer a repository path belongs to: bindings/<name>, or its top folder."""
    parts = rel.split('/')
    if parts[0] == 'bindings' and len(parts) > 2:
        return 'bindings/' + parts[1]
    return parts[0] if len(parts) > 1 else ''


def resolve(rel_file, name):
    for d in [os.path.dirname(rel_file)] + INCLUDE_DIRS:
        cand = os.path.normpath(os.path.join(d, name))
        if not cand.startswith('..') and os.path.isfile(os.path.join(ROOT, cand)):
            return cand
    return None


def readme_allowances():
    """bindings/<name> -> the other modules its Layout line names."""
    text = open(os.path.join(ROOT, 'README.md'), encoding='utf-8').read()
    m = re.search(r'^## Layout\n(.*?)(?=^## )', text, re.S | re.M)
    if not m:
        sys.exit('README.md has no "## Layout" section')
    items = re.split(r'\n(?=- )', m.group(1))
    allowed = {}
    for item in items:
        head = re.match(r'- `(bindings/[\w-]+)/?`', item.strip())
        if head:
            own = head.group(1)
            named = set('bindings/' + n for n in re.findall(r'`bindings/([\w-]+)/?`', item))
            allowed[own] = named - {own}
    return allowed


def main():
    allowed = readme_allowances()
    breaches = []
    modules = sorted('bindings/' + d for d in os.listdir(os.path.join(ROOT, 'bindings'))
                     if os.path.isdir(os.path.join(ROOT, 'bindings', d)))
    for mod in modules:
        if mod not in allowed:
            breaches.append('%s/ has no line in the README Layout section' % mod)
    for top in ['host', 'bindings', 'engine', 'platform']:
        for dirpath, _, files in os.walk(os.path.join(ROOT, top)):
            for f in sorted(files):
                if not f.endswith(SOURCES):
                    continue
                rel = os.path.relpath(os.path.join(dirpath, f), ROOT)
                src = folder(rel)
                with open(os.path.join(ROOT, rel), encoding='utf-8', errors='replace') as fh:
                    for lineno, line in enumerate(fh, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = resolve(rel, m.group(1))
                        if not target:
                            continue  # a generated or system header
                        dst = folder(target)
                        if dst == src:
                            continue
                        if src in ('engine', 'platform'):
                            ok = dst in ('engine', 'platform')
                        elif src == 'host':
                            ok = dst in ('engine', 'platform')
                        else:
                            ok = dst in ('host', 'engine', 'platform') or dst in allowed.get(src, set())
                        if not ok:
                            breaches.append('%s:%d: %s includes %s (%s)' % (rel, lineno, src, target, dst))
    for b in breaches:
        print(b)
    if breaches:
        print('%s: include graph does not match the README Layout section' % os.path.basename(__file__))
        return 1
    print('include graph matches the README Layout section (%d modules)' % len(modules))
    return 0


if __name__ == '__main__':
    sys.exit(main())
