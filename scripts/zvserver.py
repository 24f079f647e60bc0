"""What the server's load and fault scripts share: a free port, a client, the server as a child
process, players made through the API. Loopback only."""
import http.client
import json
import signal
import socket
import subprocess
import time


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


class Client:
    """One keep-alive connection to the server; reconnects after an error."""

    def __init__(self, port, timeout=5.0):
        self.port = port
        self.timeout = timeout
        self.conn = None

    def request(self, method, path, body=None, token=None):
        headers = {"Content-Type": "application/json"}
        if token:
            headers["Authorization"] = f"Bearer {token}"
        data = json.dumps(body) if body is not None else None
        try:
            if self.conn is None:
                self.conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=self.timeout)
            self.conn.request(method, path, body=data, headers=headers)
            resp = self.conn.getresponse()
            text = resp.read()
            try:
                answer = json.loads(text) if text else None
            except ValueError:
                answer = None
            return resp.status, answer
        except (OSError, http.client.HTTPException):
            self.close()
            return None, None

    def close(self):
        if self.conn is not None:
            self.conn.close()
            self.conn = None


class Server:
    def __init__(self, binary, db, port, log_path, extra):
        # No rate limits: the writers are many players behind one address.
        self.cmd = [binary, "--db", db, "--listen", f"127.0.0.1:{port}",
                    "--token-rate", "0", "--address-rate", "0"] + extra
        self.port = port
        self.log_path = log_path
        self.proc = None

    def start(self):
        self.log_file = open(self.log_path, "ab")
        self.proc = subprocess.Popen(self.cmd, stdout=self.log_file, stderr=subprocess.STDOUT)

    def wait_healthy(self, seconds):
        client = Client(self.port, timeout=1.0)
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise SystemExit(f"the server exited with {self.proc.returncode} (log: {self.log_path})")
            status, _ = client.request("GET", "/v1/health")
            if status == 200:
                client.close()
                return
            time.sleep(0.05)
        raise SystemExit(f"the server did not answer 200 on /v1/health within {seconds} s")

    def kill(self):
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()
        self.log_file.close()

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if self.proc:
            self.log_file.close()


def create_players(port, count):
    client = Client(port)
    players = []
    for _ in range(count):
        status, answer = client.request("POST", "/v1/accounts", {})
        if status not in (200, 201) or not answer:
            raise SystemExit(f"creating an account answered {status}")
        players.append((answer["playerId"], answer["token"]))
    client.close()
    return players
