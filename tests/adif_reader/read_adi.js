#!/usr/bin/env node
// Reads an ADI file with adif-parser-ts, the ADIF reader a user's logger may well be built on,
// for the end-to-end tests: the file is read as UTF-8 text (as such a logger reads it), parsed,
// and each header field and record field is printed on a line of its own:
//   header<TAB>NAME<TAB>VALUE    a field of the header (TEXT: the text before its first tag)
//   record                       a new record begins
//   field<TAB>NAME<TAB>VALUE     a field of the record begun last
// Names are upper-cased (the reader gives them in lower case). In names and values every
// character outside printable ASCII, and the backslash, is written as \u{HEX} of its code
// point, so a line is always one field whatever the reader made of the text. The reader's
// version is held to the one package-lock.json pins. Exit status 0, or 2 with a reason on
// standard error (no file, another version of the reader installed, the reader threw).
'use strict';

const fs = require('fs');
const path = require('path');

const kPinned = '0.7.7';

function escaped(text) {
  return text.replace(/[^\x20-\x5b\x5d-\x7e]/gu,
                      (c) => `\\u{${c.codePointAt(0).toString(16)}}`);
}

function main(argv) {
  if (argv.length !== 1) {
    process.stderr.write('usage: read_adi.js FILE.adi\n');
    return 2;
  }
  let installed;
  try {
    installed = require('adif-parser-ts/package.json').version;
  } catch (error) {
    process.stderr.write(`adif-parser-ts is not installed: run npm ci in ${__dirname}\n`);
    return 2;
  }
  if (installed !== kPinned) {
    process.stderr.write(`adif-parser-ts ${installed} is installed, not ${kPinned}: ` +
                         `run npm ci in ${__dirname}\n`);
    return 2;
  }
  const { AdifParser } = require('adif-parser-ts');
  const text = fs.readFileSync(path.resolve(argv[0]), 'utf8');
  const parsed = AdifParser.parseAdi(text);
  const lines = [];
  for (const [name, value] of Object.entries(parsed.header || {})) {
    lines.push(`header\t${escaped(name.toUpperCase())}\t${escaped(value)}`);
  }
  for (const record of parsed.records || []) {
    lines.push('record');
    for (const [name, value] of Object.entries(record)) {
      lines.push(`field\t${escaped(name.toUpperCase())}\t${escaped(value)}`);
    }
  }
  process.stdout.write(lines.map((line) => line + '\n').join(''));
  return 0;
}

try {
  process.exitCode = main(process.argv.slice(2));
} catch (error) {
  process.stderr.write(`adif-parser-ts failed: ${error.message}\n`);
  process.exitCode = 2;
}
