#!/usr/bin/env python3
"""Hostile load against the stand-in server on 127.0.0.1, with the figures it gives.

Starts emberfold-backend on a free port with a fresh data folder, then, with bounded loops:
nested JSON to depth 200,000, a 5 MB chunked body, 2,000 malformed requests of many kinds and
60 clients trickling their headers beside a normal sign-in. Prints the answer times, the
server's memory (resident now and at its peak) and whether it stayed up with a whole account
file. Exits 1 when the server died, grew past 100 MB, left a damaged file or kept a normal
sign-in waiting past 1 s.

    scripts/backend_load.py [path/to/emberfold-backend]
"""
import concurrent.futures
import json
import os
import random
import re
import socket
import subprocess
import sys
import tempfile
import threading
import time

HOST = "127.0.0.1"
TITLE = "5C1D0"  # any title: the server is started with it


def memory_mb(pid):
    fields = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                fields[key] = int(value.split()[0]) / 1024.0
    return fields.get("VmRSS", 0.0), fields.get("VmHWM", 0.0)


def raw(port, data, wait=5.0, chunks=None):
    """Sends bytes (or a generator of chunks), returns (status, seconds, reply bytes)."""
    start = time.monotonic()
    s = socket.create_connection((HOST, port), timeout=wait)
    try:
        try:
            s.sendall(data)
            for c in chunks or ():
                s.sendall(c)
        except OSError:
            pass  # the server may close as soon as it has refused
        got = b""
        s.settimeout(wait)
        while True:
            try:
                b = s.recv(65536)
            except OSError:
                break
            if not b:
                break
            got += b
            if b"\r\n\r\n" in got:
                head, _, rest = got.partition(b"\r\n\r\n")
                m = re.search(rb"Content-Length: (\d+)", head, re.I)
                if m and len(rest) >= int(m.group(1)):
                    break
    finally:
        s.close()
    m = re.match(rb"HTTP/1\.1 (\d{3})", got)
    return (int(m.group(1)) if m else 0), time.monotonic() - start, got


def post(port, call, body, extra=b"", wait=5.0):
    if isinstance(body, str):
        body = body.encode()
    head = (f"POST /Client/{call} HTTP/1.1\r\nHost: {HOST}\r\nContent-Type: application/json\r\n"
            f"Content-Length: {len(body)}\r\nConnection: close\r\n").encode() + extra + b"\r\n"
    return raw(port, head + body, wait)


def login_body(device):
    return json.dumps({"TitleId": TITLE, "AndroidDeviceId": device, "AndroidDevice": "Desk", "OS": "1",
                       "CreateAccount": True, "InfoRequestParameters": {"GetUserData": True}})


def sign_in(port, device="load-normal"):
    status, secs, reply = post(port, "LoginWithAndroidDeviceID", login_body(device))
    ticket = ""
    if status == 200:
        ticket = json.loads(reply.partition(b"\r\n\r\n")[2])["data"]["SessionTicket"]
    return status, secs, ticket


def malformed(i, ticket):
    """The i-th hostile request, cycling through the kinds."""
    rnd = random.Random(i)
    kinds = [
        lambda: ("LoginWithAndroidDeviceID", "[" * 40000 + "]" * 40000, b""),
        lambda: ("GetUserData", '{"a":' * 40000 + "1" + "}" * 40000, b""),
        lambda: ("UpdateUserData", "[" * 200000, b""),
        lambda: ("LoginWithAndroidDeviceID", '{"TitleId": "', b""),
        lambda: ("LoginWithEmailAddress", b'{"Email": "\xff\xfe@x.y", "Password": "\xc3"}', b""),
        lambda: ("GetUserData", '{"IfChangedFromDataVersion": 1e400}', b"X-Authorization: " + ticket.encode() + b"\r\n"),
        lambda: ("GetUserData", '{"IfChangedFromDataVersion": 18446744073709551615, "Keys": 7}',
                 b"X-Authorization: " + ticket.encode() + b"\r\n"),
        lambda: ("UpdateUserData", json.dumps({"Data": {str(k): "v" * 10 for k in range(50)}}),
                 b"X-Authorization: " + ticket.encode() + b"\r\n"),
        lambda: ("UpdateUserData", json.dumps({"Data": {"progress": "x" * 900000}}),
                 b"X-Authorization: " + ticket.encode() + b"\r\n"),
        lambda: ("AddUsernamePassword", json.dumps({"Username": "\u0000" * 30, "Email": 5, "Password": None}),
                 b"X-Authorization: " + ticket.encode() + b"\r\n"),
        lambda: ("NoSuchCall" + "x" * rnd.randint(0, 200), "{}", b""),
        lambda: ("LoginWithAndroidDeviceID", bytes(rnd.getrandbits(8) for _ in range(rnd.randint(1, 3000))), b""),
        lambda: ("SendAccountRecoveryEmail", json.dumps({"Email": "a" * 100000 + "@x.y"}), b""),
        lambda: ("LoginWithAndroidDeviceID", json.dumps({"Padding": "p" * 1000000})[:1040000], b""),
    ]
    return kinds[i % len(kinds)]()


def raw_malformed(port, i):
    """Requests broken below the JSON: framing, headers, lengths."""
    kinds = [
        b"POST /Client/GetUserData HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
        b"POST /Client/GetUserData HTTP/1.1\r\nContent-Length: -5\r\n\r\n",
        b"POST /Client/GetUserData HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n",
        b"POST /Client/GetUserData HTTP/1.1\r\n" + b"X-Junk: " + b"j" * 9000 + b"\r\n\r\n",
        b"POST /Client/GetUserData HTTP/1.1\r\n" + b"".join(b"H%d: v\r\n" % k for k in range(5000)) + b"\r\n",
        b"GARBAGE\r\n\r\n",
        b"POST /Client/GetUserData HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=x\r\n"
        b"Content-Length: 20\r\n\r\n--x\r\n\r\n--x--\r\n\r\n",
        b"POST /Client/GetUserData HTTP/1.1\r\nContent-Length: 10\r\n\r\n{}",  # shorter than declared
    ]
    return raw(port, kinds[i % len(kinds)], wait=12.0)


def chunked_body(total, piece=64 * 1024):
    sent = 0
    while sent < total:
        n = min(piece, total - sent)
        yield b"%x\r\n" % n + b" " * n + b"\r\n"
        sent += n
    yield b"0\r\n\r\n"


def slow_client(port, stop, closed_after):
    start = time.monotonic()
    try:
        s = socket.create_connection((HOST, port), timeout=10)
        line = b"POST /Client/LoginWithAndroidDeviceID HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + b"s" * 200
        for b in line:
            if stop.is_set():
                break
            s.sendall(bytes([b]))
            time.sleep(0.5)
    except OSError:
        pass
    closed_after.append(time.monotonic() - start)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    exe = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build", "default", "platform",
                                                              "backend", "emberfold-backend")
    data = tempfile.mkdtemp(prefix="emberfold-load-")
    args = [exe, "--port", "0", "--data", data, "--title", TITLE]
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    m = re.search(r"listening on http://127\.0\.0\.1:(\d+)", proc.stdout.readline())
    if not m:
        print("backend did not start")
        return 1
    port = int(m.group(1))
    failures = []

    def check(name, ok, detail=""):
        print(f"{'ok  ' if ok else 'FAIL'} {name}{': ' + detail if detail else ''}")
        if not ok:
            failures.append(name)

    status, secs, ticket = sign_in(port)
    if status != 200:
        print(f"first sign-in refused: HTTP {status}")
        proc.kill()
        return 1
    post(port, "UpdateUserData", json.dumps({"Data": {"progress": "AAAA", "level": "3", "device": "load"}}),
         b"X-Authorization: " + ticket.encode() + b"\r\n")
    rss0, _ = memory_mb(proc.pid)
    print(f"start: resident {rss0:.1f} MB")

    for name, body in [("arrays 200,000 deep", "[" * 200000 + "]" * 200000),
                       ("objects 150,000 deep", '{"":' * 150000 + "1" + "}" * 150000),
                       ("unclosed arrays 200,000 deep", "[" * 200000)]:
        status, secs, _ = post(port, "LoginWithAndroidDeviceID", body)
        check(f"nested {name}", status == 400, f"HTTP {status} in {secs * 1000:.1f} ms")

    head = (f"POST /Client/UpdateUserData HTTP/1.1\r\nHost: {HOST}\r\nTransfer-Encoding: chunked\r\n"
            f"X-Authorization: {ticket}\r\n\r\n").encode()
    status, secs, _ = raw(port, head, wait=10, chunks=chunked_body(5 * 1024 * 1024))
    check("chunked 5 MB body", status == 413, f"HTTP {status} in {secs * 1000:.1f} ms")
    status, secs, _ = raw(port, head, wait=20, chunks=chunked_body(20 * 1024 * 1024))
    check("chunked 20 MB body", status == 413, f"HTTP {status} in {secs * 1000:.1f} ms")

    def one(i):
        if i % 5 == 4:
            return raw_malformed(port, i // 5)
        call, body, extra = malformed(i, ticket)
        return post(port, call, body, extra)

    statuses = {}
    start = time.monotonic()
    slowest = 0.0
    # 16 at a time: some of them (a body shorter than declared) hold their connection to the deadline.
    with concurrent.futures.ThreadPoolExecutor(16) as pool:
        for status, secs, _ in pool.map(one, range(2000)):
            slowest = max(slowest, secs)
            statuses[status] = statuses.get(status, 0) + 1
    alive = proc.poll() is None
    check("2,000 malformed requests", alive,
          f"{time.monotonic() - start:.1f} s, slowest {slowest * 1000:.0f} ms, statuses "
          + ", ".join(f"{k or 'closed'}: {v}" for k, v in sorted(statuses.items())))
    rss, hwm = memory_mb(proc.pid)
    print(f"after malformed: resident {rss:.1f} MB, peak {hwm:.1f} MB")

    stop = threading.Event()
    closed_after = []
    threads = [threading.Thread(target=slow_client, args=(port, stop, closed_after)) for _ in range(60)]
    for t in threads:
        t.start()
    time.sleep(1.0)
    status, secs, _ = sign_in(port, "load-beside-slow")
    check("normal sign-in beside 60 slow clients", status == 200 and secs < 1.0,
          f"HTTP {status} in {secs * 1000:.1f} ms")
    for t in threads:
        t.join(timeout=15)
    stop.set()
    if closed_after:
        check("slow clients cut at the header deadline", max(closed_after) < 10.0,
              f"after {min(closed_after):.1f} to {max(closed_after):.1f} s")

    alive = proc.poll() is None
    status, secs, _ = sign_in(port, "load-after")
    check("server up at the end", alive and status == 200, f"sign-in HTTP {status} in {secs * 1000:.1f} ms")
    rss, hwm = memory_mb(proc.pid) if alive else (0, 0)
    check("memory under 100 MB", hwm < 100.0, f"resident {rss:.1f} MB, peak {hwm:.1f} MB")
    proc.terminate()
    proc.wait(timeout=10)
    try:
        with open(os.path.join(data, "accounts.json")) as f:
            doc = json.load(f)
        whole = any(a.get("Data", {}).get("level", {}).get("Value") == "3" for a in doc["Accounts"])
        check("account file whole", whole, f"{len(doc['Accounts'])} accounts")
    except (OSError, ValueError, KeyError) as e:
        check("account file whole", False, str(e))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
