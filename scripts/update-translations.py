#!/usr/bin/env python3
"""Updates the translation sources translations/QuorixLink_<language>.ts from the program's code.

The developer's command after user texts changed (see translations/README.md):

    python3 scripts/update-translations.py [--no-obsolete] [--lupdate PATH]

lupdate reads `Tr(context, text)` as `QCoreApplication::translate` only when both arguments are
string literals. These forms of the code pass them otherwise:
  - a context constant of the file: `const char* const SensorContext = "ConfigFormAnalogSensor";`
    with `Tr(SensorContext, "Status")` (also in QT_TRANSLATE_NOOP);
  - the shared text-context helper: `constexpr TTextContext DaliText("DaliLevelFrames");` (or
    `const TTextContext`, the context a literal or a context constant) with `DaliText("Level")`;
  - a helper of the file that calls Tr with a fixed context: `QString DaliText(const char* text)
    { return Tr(DaliContext, text); }` with `DaliText("Level")`, or the same as a lambda.
and a text constant of the file in place of the text: `Tr(DaliContext, IdentifyText)` or
`DaliText(IdentifyText)` with `const char* const IdentifyText = "To identify ...";`. A third literal
argument, the disambiguation of a text with two meanings (`DaliText("Start", "button")`), passes to
lupdate as it stands.
The script copies the sources into a temporary folder, writes those calls there with the literal
context, runs lupdate over the copy and brings the updated .ts files back. Lines keep their
numbers, so the locations in the .ts files point at the real sources. Texts whose context or text
is known only at run time still do not reach the .ts files: find them with the pseudo-translation.

English, the language of the code, gets QuorixLink_en.ts with only the texts with a count
(`Tr(context, "... %n modules ...", nullptr, count)`, lupdate's -pluralonly), whose English forms
("1 module", "2 modules") are filled in there.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_DIRS = ["lib", "app", "forms", "platform"]
LANGUAGES = ["nl", "fr"]
# The English translation holds only the forms of the texts with a count.
PLURAL_ONLY = "en"
TRANSLATIONS = "translations"

IDENT = r"[A-Za-z_]\w*"
LITERAL = r"\"(?:[^\"\\\n]|\\.)*\""
# const char* const Name = "text";  constexpr const char* Name = "text";  constexpr char Name[] = "te" "xt";
CONSTANT = re.compile(
    r"\b(?:constexpr|const)\s+(?:const\s+)?char\s*(?:\*\s*(?:const\s+)?)?(" + IDENT + r")\s*(?:\[\s*\])?\s*=\s*"
    r"((?:" + LITERAL + r"\s*)+);")
# QString Name(const char* text) { return Tr(Context, text); }
HELPER = re.compile(
    r"\bQString\s+(" + IDENT + r")\s*\(\s*const\s+char\s*\*\s*(" + IDENT + r")\s*\)\s*\{\s*return\s+Tr\(\s*("
    + IDENT + r"|\"[^\"\n]*\")\s*,\s*\2\s*\)\s*;\s*\}")
# constexpr TTextContext Name("Context");  const TTextContext Name(Context);
TEXT_CONTEXT = re.compile(
    r"\b(?:constexpr|const)\s+TTextContext\s+(" + IDENT + r")\s*[({]\s*(" + IDENT + r"|\"[^\"\n]*\")\s*[)}]\s*;")
# auto name = [](const char* text) { return Tr(Context, text); };
LAMBDA = re.compile(
    r"\bauto\s+(" + IDENT + r")\s*=\s*\[\s*\]\s*\(\s*const\s+char\s*\*\s*(" + IDENT + r")\s*\)\s*\{\s*return\s+Tr\(\s*("
    + IDENT + r"|\"[^\"\n]*\")\s*,\s*\2\s*\)\s*;\s*\}")


def find_lupdate(given):
    candidates = [given] if given else [shutil.which("lupdate6"), "/usr/lib/qt6/bin/lupdate", shutil.which("lupdate")]
    for candidate in candidates:
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    sys.exit("lupdate of Qt 6 not found (Debian: qt6-l10n-tools); name it with --lupdate")


def keep_lines(matched, replacement):
    """The replacement followed by the line breaks of the matched text, so that lines keep their numbers."""
    return replacement + "\n" * matched.count("\n")


def literal_calls(text):
    """The text of a source file with the calls that lupdate cannot read written with literals."""
    # Each constant as its literals on one line.
    constants = {m.group(1): " ".join(re.findall(LITERAL, m.group(2))) for m in CONSTANT.finditer(text)}

    def context_of(argument):
        return argument if argument.startswith('"') else constants.get(argument)

    helpers = {}
    for pattern in (HELPER, LAMBDA):
        for m in pattern.finditer(text):
            context = context_of(m.group(3))
            if context:
                helpers[m.group(1)] = context
    for m in TEXT_CONTEXT.finditer(text):
        context = context_of(m.group(2))
        if context:
            helpers[m.group(1)] = context
    # The declarations go, or their literal context would read as a text of the context.
    text = TEXT_CONTEXT.sub(lambda m: keep_lines(m.group(0), ""), text)
    names = "|".join(re.escape(name) for name in constants) or "(?!)"
    # A text constant as the text of a helper: the literal in its place, then the helper as Tr.
    for name, context in helpers.items():
        text = re.sub(r"\b" + name + r"\(\s*(" + names + r")\s*\)",
                      lambda m: keep_lines(m.group(0), name + "(" + constants[m.group(1)] + ")"), text)
        text = re.sub(r"\b" + name + r"\(\s*(?=\")", lambda m: keep_lines(m.group(0), "Tr(" + context + ", "), text)
    # Constants as the context and as the text of Tr and QT_TRANSLATE_NOOP.
    text = re.sub(r"\b(Tr|QT_TRANSLATE_NOOP)\(\s*(" + names + r")\s*,",
                  lambda m: keep_lines(m.group(0), m.group(1) + "(" + constants[m.group(2)] + ","), text)
    text = re.sub(r"\b(Tr|QT_TRANSLATE_NOOP)\(\s*(" + LITERAL + r")\s*,\s*(" + names + r")\s*\)",
                  lambda m: keep_lines(m.group(0), m.group(1) + "(" + m.group(2) + ", " + constants[m.group(3)] + ")"),
                  text)
    return text


def copy_sources(target):
    for folder in SOURCE_DIRS:
        for directory, _, files in os.walk(os.path.join(ROOT, folder)):
            relative = os.path.relpath(directory, ROOT)
            os.makedirs(os.path.join(target, relative), exist_ok=True)
            for name in files:
                if not name.endswith((".cpp", ".h")):
                    continue
                with open(os.path.join(directory, name), encoding="utf-8") as f:
                    text = f.read()
                with open(os.path.join(target, relative, name), "w", encoding="utf-8") as f:
                    f.write(literal_calls(text))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--no-obsolete", action="store_true",
                        help="drop the entries whose text is no longer in the code (they are kept by default)")
    parser.add_argument("--lupdate", help="the lupdate program of Qt 6")
    args = parser.parse_args()
    lupdate = find_lupdate(args.lupdate)
    with tempfile.TemporaryDirectory(prefix="quorix-lupdate-") as copy:
        copy_sources(copy)
        os.makedirs(os.path.join(copy, TRANSLATIONS))
        for language in [PLURAL_ONLY] + LANGUAGES:
            name = "QuorixLink_%s.ts" % language
            source = os.path.join(ROOT, TRANSLATIONS, name)
            target = os.path.join(copy, TRANSLATIONS, name)
            if os.path.exists(source):
                shutil.copyfile(source, target)
            command = [lupdate, "-silent", "-tr-function-alias", "translate+=Tr", "-extensions", "cpp,h",
                       "-locations", "absolute", "-source-language", "en", "-target-language", language]
            if args.no_obsolete:
                command.append("-no-obsolete")
            if language == PLURAL_ONLY:
                command.append("-pluralonly")
            command += [os.path.join(copy, folder) for folder in SOURCE_DIRS] + ["-ts", target]
            subprocess.run(command, check=True)
            os.makedirs(os.path.dirname(source), exist_ok=True)
            shutil.copyfile(target, source)
            print("Updated %s" % os.path.relpath(source, ROOT))


if __name__ == "__main__":
    main()
