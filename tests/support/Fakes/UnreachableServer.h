#pragma once

class TFDConnectionSettings;

// A loopback port where nothing listens (it was free a moment ago), never one handed out before
// in this process, so it can stand for a dead peer or be given to a test's own server.
unsigned short ClosedLoopbackPort();

// A loopback port that refuses every connection for as long as this is held: a socket bound to it
// and never listening. A port merely closed stands for a dead peer only until another process
// beside the test is given it and listens there; this one no other process can have meanwhile.
class RefusingLoopbackPort {
public:
    RefusingLoopbackPort();
    ~RefusingLoopbackPort();
    RefusingLoopbackPort(const RefusingLoopbackPort &) = delete;
    RefusingLoopbackPort &operator=(const RefusingLoopbackPort &) = delete;

    unsigned short port() const { return m_port; }

private:
    int m_socket = -1;
    unsigned short m_port = 0;
};

// Points the data source at a PostgreSQL server that is down: the loopback address and a
// closed port.
void PointAtUnreachablePostgres(TFDConnectionSettings &dataSource, unsigned short port);
