#!/usr/bin/python3
"""The Debian package lists of tools/ against what the build really looks for.

usage: package_lists_test.py SOURCE SCRATCH

Configures SOURCE in the folder SCRATCH (emptied first) as ./build.sh configures build/release
(tools/common.sh), with CMake's trace, and checks that:
  - every package the configuration looks for (pkg-config modules, files and libraries it finds,
    files whose existence it checks) is named in tools/packages-build.txt;
  - the compilers and make it found come with the packages of that list;
  - that list, with everything its packages depend on, holds nothing only the tests, the benchmarks
    or the Windows build need (Ardour, Wine, mingw-w64, JUCE, GoogleTest, Google Benchmark, clang,
    Xvfb, xdotool, and the packages of the tests' and the Windows build's lists).
Reads the packages' files and dependencies from dpkg, as installed here.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import unittest

SOURCE = ""
SCRATCH = ""

# What only the tests, the benchmarks or the Windows build need, by family. JUCE's modules are
# the one exception: Debian ships the VST3 SDK the VST3 plug-in compiles against inside them.
TEST_ONLY_FAMILIES = {
    "Ardour": r"^ardour",
    "Wine": r"^(wine|libwine|fonts-wine)",
    "mingw-w64": r"mingw-w64",
    "JUCE": r"^(juce-|libjuce)",
    "GoogleTest": r"^(googletest|libgtest|libgmock|google-mock)",
    "Google Benchmark": r"^libbenchmark",
    "clang": r"^(clang|libclang|llvm|libllvm)",
    "Xvfb": r"^xvfb$",
    "xdotool": r"^(xdotool|libxdo)",
}
BUILD_NEEDS_FROM_TEST_FAMILIES = {"juce-modules-source-data"}

# pkg_check_modules' and pkg_search_module's own words, which name no module.
PKG_CONFIG_KEYWORDS = {"REQUIRED", "QUIET", "NO_CMAKE_PATH", "NO_CMAKE_ENVIRONMENT_PATH", "IMPORTED_TARGET",
                       "GLOBAL"}
# The tools CMake itself finds for the build.
TOOLCHAIN_ENTRIES = ["CMAKE_C_COMPILER", "CMAKE_CXX_COMPILER", "CMAKE_MAKE_PROGRAM"]


def read_list(name):
    with open(os.path.join(SOURCE, "tools", f"packages-{name}.txt"), encoding="utf-8") as f:
        return {line.strip() for line in f if line.strip() and not line.startswith("#")}


def run(args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kwargs).stdout


def build_configuration():
    """The CMake options ./build.sh gives build/release."""
    out = run(["bash", "-c", '. tools/common.sh && printf "%s\\n" "${release_config[@]}" "${lean_config[@]}"'],
              cwd=SOURCE)
    return out.splitlines()


def on_the_system(path):
    """Whether the path names something of this machine's, not of the source or the build folder."""
    real = os.path.realpath(path)
    return os.path.isabs(path) and os.path.exists(path) \
        and not any(real == root or real.startswith(root + os.sep) for root in (SOURCE, SCRATCH))


class Configuration:
    """What one configure of the build's configuration looked for."""

    def __init__(self):
        shutil.rmtree(SCRATCH, ignore_errors=True)
        os.makedirs(SCRATCH)
        trace = os.path.join(SCRATCH, "trace.json")
        run(["cmake", "-S", SOURCE, "-B", SCRATCH, *build_configuration(), "--trace-expand",
             "--trace-format=json-v1", f"--trace-redirect={trace}"])
        self.cache = {}
        with open(os.path.join(SCRATCH, "CMakeCache.txt"), encoding="utf-8") as f:
            for line in f:
                match = re.match(r"^([^#/][^:]*):([A-Z]+)=(.*)$", line.rstrip("\n"))
                if match:
                    self.cache[match.group(1)] = (match.group(2), match.group(3))
        # (description, path) of everything the configuration looked for on this machine.
        self.lookups = []
        with open(trace, encoding="utf-8") as f:
            for line in f:
                self._read_trace_entry(json.loads(line))
        for name, (kind, value) in sorted(self.cache.items()):
            # Files, folders and programs the find_ calls found; pkg-config's own entries name the
            # libraries of the modules' dependencies too, which the modules bring.
            if kind in ("FILEPATH", "PATH") and not name.startswith(("CMAKE_", "pkgcfg_lib_")) \
                    and on_the_system(value):
                self.lookups.append((f"{name} (found by the configuration)", value))

    def _read_trace_entry(self, entry):
        if "cmd" not in entry or not entry["file"].startswith(SOURCE + os.sep):
            return
        cmd, args = entry["cmd"].lower(), entry["args"]
        where = f'{os.path.relpath(entry["file"], SOURCE)}:{entry["line"]}'
        if cmd in ("pkg_check_modules", "pkg_search_module"):
            for module in args[1:]:
                if module in PKG_CONFIG_KEYWORDS:
                    continue
                module = re.split(r"[<>=]", module)[0]
                pc_file = subprocess.run(["pkg-config", "--path", module], capture_output=True, text=True).stdout.strip()
                if pc_file:  # (an optional module that is not there brings nothing)
                    self.lookups.append((f"pkg-config module {module} ({where})", pc_file))
        elif cmd in ("if", "elseif"):
            for i, arg in enumerate(args[:-1]):
                path = args[i + 1]
                if arg == "EXISTS" and on_the_system(path):
                    self.lookups.append((f"{path} ({where})", path))


_configuration = None


def configuration():
    global _configuration
    if _configuration is None:
        _configuration = Configuration()
    return _configuration


def owners(paths):
    """For each path, the installed packages that hold the file or folder (following links for a
    path that none names), in one query of dpkg's database per round."""
    found = {path: set() for path in paths}
    for resolve in (False, True):
        asked = {(os.path.realpath(path) if resolve else path): path for path, names in found.items() if not names}
        if not asked:
            break
        result = subprocess.run(["dpkg-query", "-S", *asked], capture_output=True, text=True)
        for line in result.stdout.splitlines():
            names, _, held = line.partition(": ")
            if line.startswith("diversion by") or held not in asked:
                continue
            found[asked[held]] |= {name.strip().split(":")[0] for name in names.split(",")}
    return found


def installed_packages():
    """Each installed package's dependencies (a list of groups of alternatives), and the providers of
    each virtual package."""
    out = run(["dpkg-query", "-W", "-f=${db:Status-Abbrev}\t${Package}\t${Provides}\t${Depends}, ${Pre-Depends}\n"])
    depends, providers = {}, {}
    for line in out.splitlines():
        status, package, provides, fields = line.split("\t")
        if not status.startswith("ii"):
            continue
        depends[package] = [[alternative.strip().split(" ")[0].split(":")[0] for alternative in group.split("|")]
                            for group in fields.split(",") if group.strip()]
        for virtual in provides.split(","):
            if virtual.strip():
                providers.setdefault(virtual.strip().split(" ")[0], set()).add(package)
    return depends, providers


def closure(packages):
    """The packages and everything they depend on, as installed here, each with the listed package
    that brings it. Of alternatives, the first one installed counts, as apt would choose it."""
    depends, providers = installed_packages()

    def installed(name):
        return [name] if name in depends else sorted(providers.get(name, ()))

    brought_by = {}
    pending = [(package, package) for package in sorted(packages)]
    while pending:
        name, root = pending.pop()
        for package in installed(name):
            if package in brought_by:
                continue
            brought_by[package] = root
            for group in depends[package]:
                chosen = next((alternative for alternative in group if installed(alternative)), None)
                if chosen:
                    pending.append((chosen, root))
    return brought_by


class PackageListsTest(unittest.TestCase):

    def test_build_list_names_every_package_the_build_configuration_looks_for(self):
        build = read_list("build")
        lookups = configuration().lookups
        # The trace must have seen the configuration's lookups, or this test checks nothing.
        self.assertTrue(any(description.startswith("pkg-config module") for description, _ in lookups), lookups)
        missing = []
        held_by = owners({path for _, path in lookups})
        for description, path in lookups:
            found = held_by[path]
            if not found:
                missing.append(f"{description}: {path} is in no Debian package")
            elif not found & build:
                missing.append(f"{description}: {path} comes with {', '.join(sorted(found))}")
        self.assertFalse(missing, "not named in tools/packages-build.txt:\n" + "\n".join(missing))

    def test_build_tools_come_with_the_build_list(self):
        brought = closure(read_list("build"))
        cache = configuration().cache
        tools = {entry: cache[entry][1] for entry in TOOLCHAIN_ENTRIES}
        tools["cmake"] = shutil.which("cmake")
        held_by = owners(set(tools.values()))
        missing = [f"{name} {path} ({', '.join(sorted(held_by[path])) or 'in no package'})"
                   for name, path in tools.items() if not held_by[path] & brought.keys()]
        self.assertFalse(missing, "not installed by the packages of tools/packages-build.txt:\n" + "\n".join(missing))

    def test_build_list_brings_nothing_only_the_tests_need(self):
        build = read_list("build")
        others = read_list("tests") | read_list("windows")
        self.assertFalse(build & others, "in the build's list and the tests' or the Windows build's")
        # The listed names themselves, installed here or not, and what the installed ones bring.
        brought = {package: package for package in build}
        brought.update(closure(build))
        test_only = []
        for package, root in sorted(brought.items()):
            if package in BUILD_NEEDS_FROM_TEST_FAMILIES:
                continue
            for family, pattern in TEST_ONLY_FAMILIES.items():
                if re.search(pattern, package):
                    via = "" if package == root else f" (a dependency of {root})"
                    test_only.append(f"{package}{via}: {family}")
        self.assertFalse(test_only, "tools/packages-build.txt brings what only the tests need:\n" + "\n".join(test_only))

if __name__ == "__main__":
    if len(sys.argv) == 2 and sys.argv[1] in ("-h", "--help"):
        print(__doc__)
        sys.exit(0)
    if len(sys.argv) != 3:
        print(f"{sys.argv[0]}: SOURCE and SCRATCH expected (--help shows the usage)", file=sys.stderr)
        sys.exit(2)
    SOURCE = os.path.realpath(sys.argv[1])
    SCRATCH = os.path.realpath(sys.argv[2])
    unittest.main(argv=[sys.argv[0], "-v"])
