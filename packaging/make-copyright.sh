#!/bin/sh
# The package's copyright file: the tree's own licensing facts (.reuse/dep5,
# which reuse lint checks) followed by the licence paragraphs Debian's
# machine-readable format asks for.
# Usage: make-copyright.sh <source dir> <output file>
set -eu
src=$1
out=$2
{
  cat "$src/.reuse/dep5"
  cat <<'END'

License: GPL-3.0-or-later
 This program is free software: you can redistribute it and/or modify it
 under the terms of the GNU General Public License as published by the Free
 Software Foundation, either version 3 of the License, or (at your option)
 any later version.
 .
 This program is distributed in the hope that it will be useful, but WITHOUT
 ANY WARRANTY; without even the implied warranty of MERCHANTABILITY or
 FITNESS FOR A PARTICULAR PURPOSE. See the GNU General Public License for
 more details.
 .
 On Debian systems, the complete text of the GNU General Public License
 version 3 can be found in "/usr/share/common-licenses/GPL-3".

License: CC0-1.0
 To the extent possible under law, the authors have dedicated all copyright
 and related and neighboring rights to this work to the public domain
 worldwide. This work is distributed without any warranty.
 .
 On Debian systems, the complete text of the CC0 1.0 Universal licence can be
 found in "/usr/share/common-licenses/CC0-1.0".

License: CC-BY-SA-4.0
END
  # The full text, as the format wants it: indented, empty lines as " .".
  sed 's/[[:space:]]*$//; s/^$/./; s/^/ /' "$src/LICENSES/CC-BY-SA-4.0.txt"
} > "$out.tmp"
mv "$out.tmp" "$out"
