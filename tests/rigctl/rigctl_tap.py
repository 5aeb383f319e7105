#!/usr/bin/env python3
"""A logging TCP relay between a Hamlib NET rigctl client and a server (QUORVAN's shared port or
rigctld). Every chunk each way is written to the transcript with the milliseconds since the
connection opened:  C <ms> <bytes>  from the client,  S <ms> <bytes>  from the server, with the
bytes escaped (\\n \\r \\t \\\\ \\xHH) so that the file is text; "C <ms> EOF" when a side
shuts down its sending. One transcript per connection: PREFIX-N.txt."""
import socket, sys, threading, time, select

def escape(data: bytes) -> str:
    out = []
    for b in data:
        c = chr(b)
        if c == '\\': out.append('\\\\')
        elif c == '\n': out.append('\\n')
        elif c == '\r': out.append('\\r')
        elif c == '\t': out.append('\\t')
        elif 0x20 <= b < 0x7f: out.append(c)
        else: out.append('\\x%02x' % b)
    return ''.join(out)

def relay(client, upstream, prefix, n):
    server = socket.create_connection(upstream)
    for s in (client, server):
        s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    start = time.monotonic()
    log = open('%s-%d.txt' % (prefix, n), 'w')
    ends = {client: server, server: client}
    tags = {client: 'C', server: 'S'}
    open_sides = {client, server}
    while open_sides:
        ready, _, _ = select.select(list(open_sides), [], [], 30)
        for s in ready:
            data = s.recv(65536)
            ms = (time.monotonic() - start) * 1000.0
            if data:
                log.write('%s %.1f %s\n' % (tags[s], ms, escape(data)))
                ends[s].sendall(data)
            else:
                log.write('%s %.1f EOF\n' % (tags[s], ms))
                open_sides.discard(s)
                try: ends[s].shutdown(socket.SHUT_WR)
                except OSError: pass
            log.flush()
    log.close()
    client.close(); server.close()

def main():
    listen_port, upstream_port, prefix = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    ls = socket.socket(); ls.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    ls.bind(('127.0.0.1', listen_port)); ls.listen(8)
    n = 0
    while True:
        c, _ = ls.accept(); n += 1
        threading.Thread(target=relay, args=(c, ('127.0.0.1', upstream_port), prefix, n), daemon=True).start()

main()
