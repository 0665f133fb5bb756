#!/usr/bin/python3
"""Local times of Europe/Berlin from the zone database, for the measurement filter's checks.

instants Y M D h m s ...   per group of six numbers: "earlier later" Unix times of that wall
                           time (fold 0 and fold 1; equal unless the hour repeats; for a time
                           the clock skips, the instant an hour on, as the system gives it).
today                      "now|end|start": the Unix time now, today's 23:59:59 and the date
                           seven days ago (Y-M-D), in Berlin.
"""
import sys
import time
from datetime import datetime, timedelta, timezone
from zoneinfo import ZoneInfo

BERLIN = ZoneInfo('Europe/Berlin')


def instants(t):
    first = datetime(*t, fold=0, tzinfo=BERLIN)
    second = datetime(*t, fold=1, tzinfo=BERLIN)
    a, b = int(first.timestamp()), int(second.timestamp())
    # A skipped wall time: fold 0 reads it with the offset before the change, an hour on.
    if datetime.fromtimestamp(a, BERLIN).replace(tzinfo=None) != datetime(*t):
        return max(a, b), max(a, b)
    return min(a, b), max(a, b)


def main():
    if len(sys.argv) > 1 and sys.argv[1] == 'instants':
        numbers = [int(v) for v in sys.argv[2:]]
        for at in range(0, len(numbers), 6):
            print('{} {}'.format(*instants(tuple(numbers[at:at + 6]))))
    elif len(sys.argv) > 1 and sys.argv[1] == 'today':
        now = int(time.time())
        local = datetime.fromtimestamp(now, timezone.utc).astimezone(BERLIN)
        end = instants((local.year, local.month, local.day, 23, 59, 59))[0]
        start = datetime.fromtimestamp(now - 7 * 86400, timezone.utc).astimezone(BERLIN)
        print('{}|{}|{:04d}-{:02d}-{:02d}'.format(now, end, start.year, start.month, start.day))
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main()
