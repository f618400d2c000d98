#!/usr/bin/python3
"""Serves a folder over FTP on 127.0.0.1 for the FTP client's tests.

Usage: ftp_test_server.py ROOT [nosize] [slow]
  nosize  the server does not tell the size of a file
  slow    downloads are sent at 32 KiB a second
The user is "tester" with the password "s3cret". The first line printed is the port the server
got; it then serves until it is killed.
"""
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


class Handler(FTPHandler):
    pass


class SlowDTPHandler(ThrottledDTPHandler):
    write_limit = 32 * 1024


def refuse_size(handler, path):
    handler.respond("502 SIZE not implemented.")


def main():
    root = sys.argv[1]
    options = set(sys.argv[2:])
    logging.basicConfig(level=logging.ERROR)
    authorizer = DummyAuthorizer()
    authorizer.add_user("tester", "s3cret", root, perm="elradfmwMT")
    Handler.authorizer = authorizer
    if "nosize" in options:
        Handler.ftp_SIZE = refuse_size
    if "slow" in options:
        Handler.dtp_handler = SlowDTPHandler
    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
