# A bundle server that misbehaves on request, for the download-fault tests.
# Serves DIR over HTTP/1.1 (connections kept open) on 127.0.0.1, prints
# "port N" once ready and logs every request to stderr. Before each request it
# reads FAULTS, a JSON object from a path ("/Android/ui") to one fault:
#   reset     half the body, then the connection is reset
#   stall     the headers, then nothing
#   overlong  a Content-Length larger than the body, then the end
#   short     a Content-Length smaller than the body
#   loop      a redirect to itself
#   scheme    a redirect to a file:// address
#   huge      a Content-Length of 4 GB, then zeros
#   endless   zeros in chunks with no length, until the client gives up
#   slow      the body in small pieces, a quarter of a second apart
#   503       that status
# Every loop here is bounded, so nothing runs on after a test.
import http.server
import json
import socket
import struct
import sys
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # Headers and body go out in separate writes; without this, a kept-open
    # connection waits on the client's delayed acknowledgement each time.
    disable_nagle_algorithm = True

    def fault(self):
        try:
            with open(self.server.faults_file) as f:
                return json.load(f).get(self.path.split("?")[0])
        except (OSError, ValueError):
            return None

    def body(self):
        path = self.translate_path(self.path)
        with open(path, "rb") as f:
            return f.read()

    def head(self, status, length=None, extra=()):
        self.send_response(status)
        if length is not None:
            self.send_header("Content-Length", str(length))
        # Said aloud, so the client never sends another request on a
        # connection that this fault ends.
        self.send_header("Connection", "close")
        for k, v in extra:
            self.send_header(k, v)
        self.end_headers()
        self.wfile.flush()

    def do_GET(self):
        fault = self.fault()
        if fault is None:
            return super().do_GET()
        self.close_connection = True
        try:
            self.misbehave(fault)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def misbehave(self, fault):
        if fault == "loop":
            return self.head(302, 0, [("Location", self.path)])
        if fault == "scheme":
            return self.head(302, 0, [("Location", "file:///etc/passwd")])
        if fault == "503":
            return self.head(503, 0)
        if fault in ("huge", "endless"):
            chunk = bytes(1 << 16)
            if fault == "huge":
                self.head(200, 4 << 30)
            else:
                self.head(200, None, [("Transfer-Encoding", "chunked")])
            for _ in range(16 * 1024):  # at most 1 GB
                if fault == "endless":
                    self.wfile.write(b"%x\r\n" % len(chunk) + chunk + b"\r\n")
                else:
                    self.wfile.write(chunk)
            return
        body = self.body()
        if fault == "reset":
            self.head(200, len(body))
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            return
        if fault == "stall":
            self.head(200, len(body))
            time.sleep(10)
            return
        if fault == "overlong":
            self.head(200, len(body) + 1000)
            self.wfile.write(body)
            return
        if fault == "short":
            self.head(200, len(body) // 2)
            self.wfile.write(body)
            return
        if fault == "slow":
            self.head(200, len(body))
            pieces = 6
            step = len(body) // pieces + 1
            for at in range(0, len(body), step):
                self.wfile.write(body[at:at + step])
                self.wfile.flush()
                time.sleep(0.25)
            return
        self.send_error(500, "unknown fault " + fault)


def main():
    directory, faults = sys.argv[1], sys.argv[2]
    handler = lambda *a, **kw: Handler(*a, directory=directory, **kw)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    server.faults_file = faults
    print("port", server.server_address[1], flush=True)
    server.serve_forever()


main()
