#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_store into corpus/ beside this script: small store files,
valid and broken. Pages of 512 bytes keep the seeds small; the store reads any page size."""
import os
import sqlite3
import tempfile

CREATE_TABLE = "CREATE TABLE entries (key TEXT PRIMARY KEY, value INTEGER)"
INSERT = "INSERT INTO entries VALUES (?, ?)"
ROWS = [("isFirst", 1), ("BuildGameView1", 5), ("BuildGameView2", 1), ("BuildGameView3", 13)]
CORPUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def database(*statements):
    """The bytes of a new database made by running the statements, each (sql, parameters)."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "seed.sqlite")
        connection = sqlite3.connect(path, isolation_level=None)
        connection.execute("PRAGMA page_size = 512")
        for sql, parameters in statements:
            connection.execute(sql, parameters)
        connection.close()
        with open(path, "rb") as seed:
            return seed.read()


def store(*pragmas):
    return database(*[(pragma, ()) for pragma in pragmas], (CREATE_TABLE, ()),
                    *[(INSERT, row) for row in ROWS])


seeds = {
    "store.sqlite": store(),
    "store_truncated.sqlite": store()[:700],
    "store_utf16.sqlite": store("PRAGMA encoding = 'UTF-16le'"),
    "store_wal_mode.sqlite": store("PRAGMA journal_mode = WAL"),
    "store_text_values.sqlite": database(("CREATE TABLE entries (key TEXT, value TEXT)", ()),
                                         (INSERT, ("BuildGameView1", "four"))),
}
os.makedirs(CORPUS, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(CORPUS, name), "wb") as seed:
        seed.write(data)
