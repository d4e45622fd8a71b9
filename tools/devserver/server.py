#!/usr/bin/python3
"""Local stand-in for the hosted service: the same JSON interface, in-memory data seeded from
JSON fixtures. Run with Debian's /usr/bin/python3 (aiohttp and python-socketio from Debian).

  server.py --port 0 [--test-control] [--host 127.0.0.1]

Prints "ORVO_DEVSERVER_PORT=<port>" on stdout once it listens, and exits when its parent dies.
"""
import argparse
import asyncio
import ctypes
import os
import signal
import socket
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from aiohttp import web  # noqa: E402

from orvo_devserver.application import build_app  # noqa: E402


def die_with_parent():
    """Ask the kernel to end us with our parent; a watcher below covers the gap before."""
    try:
        libc = ctypes.CDLL("libc.so.6", use_errno=True)
        PR_SET_PDEATHSIG = 1
        libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
    except OSError:
        pass


async def watch_parent(parent_pid):
    while True:
        await asyncio.sleep(1.0)
        if os.getppid() != parent_pid:
            os._exit(0)


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--test-control", action="store_true",
                        help="enable /__control/* (tests only)")
    parser.add_argument("--token-ttl", type=int, default=3600,
                        help="seconds an access token stays valid")
    args = parser.parse_args()

    parent_pid = os.getppid()
    die_with_parent()

    app = build_app(test_control=args.test_control, token_ttl=args.token_ttl)
    runner = web.AppRunner(app, access_log=None)
    await runner.setup()

    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind((args.host, args.port))
    site = web.SockSite(runner, sock)
    await site.start()
    port = sock.getsockname()[1]
    print(f"ORVO_DEVSERVER_PORT={port}", flush=True)

    stop = asyncio.Event()
    loop = asyncio.get_running_loop()
    for sig in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(sig, stop.set)
    watcher = asyncio.create_task(watch_parent(parent_pid))
    await stop.wait()
    watcher.cancel()
    await runner.cleanup()


if __name__ == "__main__":
    asyncio.run(main())
