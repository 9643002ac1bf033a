#!/usr/bin/python3
# Sets what wixl writes anew each time into an .msi's summary information: its package code, a
# random GUID, becomes PACKAGE_CODE, and the times it was created and last saved become EPOCH (the
# build's SOURCE_DATE_EPOCH). So the .msi is the same to the byte from one build to the next.
# Written in Python because the libmsi library that wixl builds on is reached from Python alone
# (Debian's python3-gi and gir1.2-libmsi-1.0); run by Debian's own /usr/bin/python3.
# Usage: msi_summary.py MSI PACKAGE_CODE EPOCH
import sys

import gi

gi.require_version("Libmsi", "1.0")
from gi.repository import Libmsi  # noqa: E402

# A FILETIME counts 100-nanosecond steps from 1601-01-01, 11644473600 seconds before 1970.
SECONDS_1601_TO_1970 = 11644473600
STEPS_PER_SECOND = 10_000_000
# How many properties the summary information may hold once changed.
MOST_CHANGED = 20


def main(msi, package_code, epoch):
    database = Libmsi.Database.new(msi, Libmsi.DbFlags.TRANSACT, None)
    summary = Libmsi.SummaryInfo.new(database, MOST_CHANGED)
    filetime = (int(epoch) + SECONDS_1601_TO_1970) * STEPS_PER_SECOND
    summary.set_filetime(Libmsi.Property.CREATED_TM, filetime)
    summary.set_filetime(Libmsi.Property.LASTSAVED_TM, filetime)
    summary.set_string(Libmsi.Property.UUID, "{" + package_code.upper() + "}")
    summary.persist()
    database.commit()


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: msi_summary.py MSI PACKAGE_CODE EPOCH")
    main(*sys.argv[1:])
