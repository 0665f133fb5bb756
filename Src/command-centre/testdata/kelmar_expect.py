#!/usr/bin/env python3
"""What the Kelmar identification decoder must produce for one test object.

Usage: kelmar_expect.py stand running day part supplier order dmcid pallet serial insert_epoch previous_epoch

The insert happens at insert_epoch with the counters as given; the previous insert was at
previous_epoch. Prints four lines: the serial sent at the insert, the DMC after the removal,
the CSV file name and the CSV record (local time of the process's time zone).
"""
import sys
import time

stand, running, day, part, supplier, order, dmcid, pallet, serial = sys.argv[1:10]
insert, previous = int(sys.argv[10]), int(sys.argv[11])
running, day = int(running), int(day)

# Insert: counters below 1 become 1; a new calendar day restarts the day counter.
running = max(running, 1)
day = max(day, 1)
now, before = time.localtime(insert), time.localtime(previous)
if (now.tm_year, now.tm_mon, now.tm_mday) != (before.tm_year, before.tm_mon, before.tm_mday):
    day = 1
print(stand + ("000000000%d" % running)[-9:])
# Removal: 9 + 8 + 6 + 5 characters.
dmc = ("000000000" + part)[-9:] + ("00000000" + supplier)[-8:] + time.strftime("%y%m%d", now) + ("00000%d" % day)[-5:]
print(dmc)
print(time.strftime("%Y%m%d%H%M%S", now) + ".csv")
print(";".join([time.strftime("%Y%m%d;%H%M%S", now), order, dmcid, dmc, pallet, serial]))
