#!/usr/bin/env bash
# The eight reading-room texts against Debian's Russian hunspell dictionary.
# texts.words beside this script lists what the dictionary cannot know and the
# texts mean as written: period jargon, names, the Latin words of DOS and
# Windows, the title's mixed letters and the chat boy's misspellings. It is
# kept sorted (LC_ALL=C) with each word once; a word of it that no text uses
# any more is reported too, so the list never outgrows the texts. Single
# letters (C:, "1996 г.") are not words to check.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
words="$root/tests/assets/texts.words"
export LC_ALL=C.UTF-8

if ! command -v hunspell >/dev/null || [ ! -f /usr/share/hunspell/ru_RU.dic ]; then
  echo "hunspell with its Russian dictionary is missing (scripts/setup.sh installs hunspell and hunspell-ru)" >&2
  exit 1
fi

status=0
if ! LC_ALL=C sort -c -u "$words"; then
  echo "texts.words: not sorted (LC_ALL=C sort), or a word listed twice" >&2
  status=1
fi

all=""
for n in 1 2 3 4 5 6 7 8; do
  text=$(iconv -f WINDOWS-1251 -t UTF-8 "$root/assets/texts/text$n.txt" | tr -d '\r')
  all+="$text"$'\n'
  unknown=$(printf '%s\n' "$text" | hunspell -d ru_RU -p "$words" -l -i utf-8 | { grep -vx '.' || true; } | sort -u | tr '\n' ' ')
  if [ -n "$unknown" ]; then
    echo "text$n.txt: unknown words: $unknown" >&2
    status=1
  fi
done

while IFS= read -r word; do
  if ! grep -qiF -- "$word" <<<"$all"; then
    echo "texts.words: '$word' stands in no text" >&2
    status=1
  fi
done <"$words"

exit $status
