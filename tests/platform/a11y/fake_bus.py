#!/usr/bin/python3
"""Accessibility buses that misbehave, for the program to meet:

  fake_bus.py MODE PATH    listens on the socket PATH; prints "ready" then
  fake_bus.py tcp FILE     a TCP listener on the loopback that never answers;
                           writes its port to FILE, then "ready"

Each connection taken is noted as a line "connected" in PATH.log (FILE.log).
MODEs, for every connection unless said otherwise:
  silent-auth    never answers the login
  silent-hello   takes the login, never answers the greeting (Hello)
  alternate      greets the first connection and every other one after it,
                 the others as silent-hello
  greet-only     answers every greeting and nothing else
  flood-auth     answers the login with an endless line
  flood-message  takes the login, then sends one endless message
  full           takes no connection: its backlog is full from the start
"""
import socket
import struct
import sys
import threading
import time

GUID = b"0123456789abcdef0123456789abcdef"


def note(log, what):
    with open(log, "a") as f:
        f.write(what + "\n")


def read_line(connection, pending):
    while b"\r\n" not in pending[0]:
        chunk = connection.recv(4096)
        if not chunk:
            raise EOFError
        pending[0] += chunk
    line, pending[0] = pending[0].split(b"\r\n", 1)
    return line.lstrip(b"\0")


def log_in(connection, pending):
    while True:
        line = read_line(connection, pending)
        if line.startswith(b"AUTH EXTERNAL "):
            connection.sendall(b"OK " + GUID + b"\r\n")
        elif line.startswith(b"AUTH") or line.startswith(b"DATA"):
            connection.sendall(b"DATA\r\n" if line == b"AUTH EXTERNAL" else b"OK " + GUID + b"\r\n")
        elif line.startswith(b"NEGOTIATE_UNIX_FD"):
            connection.sendall(b"AGREE_UNIX_FD\r\n")
        elif line == b"BEGIN":
            return


def next_serial(connection, pending):
    """The serial of the next whole message (little-endian, as libdbus writes)."""
    while True:
        data = pending[0]
        if len(data) >= 16:
            body, serial, fields = struct.unpack_from("<III", data, 4)
            total = 16 + (fields + 7) // 8 * 8 + body
            if len(data) >= total:
                pending[0] = data[total:]
                return serial
        chunk = connection.recv(65536)
        if not chunk:
            raise EOFError
        pending[0] += chunk


def field(code, kind, value):
    out = bytes([code, 1, ord(kind), 0])
    if kind == "u":
        return out + struct.pack("<I", value)
    if kind == "g":
        return out + bytes([len(value)]) + value + b"\0"
    return out + struct.pack("<I", len(value)) + value + b"\0"


def hello_reply(serial):
    body = struct.pack("<I", 4) + b":1.7\0"
    fields = b""
    for f in (field(5, "u", serial), field(6, "s", b":1.7"),
              field(7, "s", b"org.freedesktop.DBus"), field(8, "g", b"s")):
        fields += b"\0" * (-len(fields) % 8) + f
    header = struct.pack("<cBBBIII", b"l", 2, 1, 1, len(body), 1, len(fields)) + fields
    return header + b"\0" * (-len(header) % 8) + body


def hold(connection):
    while connection.recv(65536):
        pass


def serve(mode, connection, first):
    pending = [b""]
    if mode == "silent-auth":
        return hold(connection)
    if mode == "flood-auth":
        while True:
            connection.sendall(b"x" * 65536)
    log_in(connection, pending)
    if mode == "flood-message":
        connection.sendall(struct.pack("<cBBBIII", b"l", 4, 1, 1, 1 << 26, 1, 0))
        while True:
            connection.sendall(b"\0" * 65536)
    if mode == "greet-only" or (mode == "alternate" and first):
        connection.sendall(hello_reply(next_serial(connection, pending)))
    hold(connection)


def main(argv):
    mode, path = argv[1], argv[2]
    if mode == "tcp":
        server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        server.bind(("127.0.0.1", 0))
        with open(path, "w") as f:
            f.write(str(server.getsockname()[1]))
    else:
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        server.bind(path)
    if mode == "full":
        server.listen(0)
        held = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        held.setblocking(False)
        held.connect(path)  # the one place in the queue, never accepted
        print("ready", flush=True)
        while True:
            time.sleep(3600)
    server.listen(16)
    print("ready", flush=True)
    count = 0
    while True:
        connection, _ = server.accept()
        note(path + ".log", "connected")
        count += 1
        if mode == "tcp":
            threading.Thread(target=hold, args=(connection,), daemon=True).start()
            continue

        def run(c=connection, first=count % 2 == 1):
            try:
                serve(mode, c, first)
            except (EOFError, OSError):
                pass
        threading.Thread(target=run, daemon=True).start()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
