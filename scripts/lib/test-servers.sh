# Starts throw-away PostgreSQL and MariaDB servers on loopback for the tests and exports
# where to reach them. Source this file, call start_test_servers, and stop_test_servers at exit.
# The servers keep their data in a temporary folder that stop_test_servers removes.

PG_BIN=${PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)}
TEST_SERVER_ROOT=""

# Servers refuse to run as root, so run them as their own system user when we are root.
as_user() {
  local user=$1; shift
  if [ "$(id -u)" -eq 0 ]; then runuser -u "$user" -- "$@"; else "$@"; fi
}

# Below the kernel's range of ephemeral ports, so that no client socket of a test running beside
# (or of another run on the machine) can take the port between this check and the server's bind.
free_port() {
  local port low=32768
  read -r low _ < /proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || true
  [ "$low" -gt 12000 ] 2>/dev/null || low=32768
  while :; do
    port=$((10000 + RANDOM % (low - 10000)))
    (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null || { echo "$port"; return; }
  done
}

start_postgres() {
  local dir=$TEST_SERVER_ROOT/pg
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir"
  local pwfile=$TEST_SERVER_ROOT/pg.pw
  echo "$VENDREL_TEST_PG_PASSWORD" > "$pwfile"
  [ "$(id -u)" -eq 0 ] && chown postgres "$pwfile"
  as_user postgres "$PG_BIN/initdb" -D "$dir/data" -U "$VENDREL_TEST_PG_USER" --pwfile="$pwfile" \
      -A scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log"; return 1; }
  as_user postgres "$PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-p $VENDREL_TEST_PG_PORT -c listen_addresses=127.0.0.1 -k $dir -c max_connections=300 -c fsync=off -c log_line_prefix='%m [%p] db=%d '" start \
      >/dev/null || { cat "$dir/server.log"; return 1; }
  # Each line of the server's log names its database (db=...), so that a test can read the errors
  # its own database met (tests/support/Data/ServerLog.h).
  export VENDREL_TEST_PG_BIN=$PG_BIN VENDREL_TEST_PG_DATA=$dir/data VENDREL_TEST_PG_LOG=$dir/server.log
}

start_mariadb() {
  local dir=$TEST_SERVER_ROOT/mariadb
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown mysql:mysql "$dir"
  as_user mysql mariadb-install-db --no-defaults --datadir="$dir/data" --auth-root-authentication-method=normal \
      --skip-test-db >"$dir/install.log" 2>&1 || { cat "$dir/install.log"; return 1; }
  as_user mysql mariadbd --no-defaults --datadir="$dir/data" --socket="$dir/mysqld.sock" \
      --port="$VENDREL_TEST_MYSQL_PORT" --bind-address=127.0.0.1 --pid-file="$dir/mysqld.pid" \
      --max-connections=300 --innodb-flush-log-at-trx-commit=0 >"$dir/server.log" 2>&1 &
  local i
  for i in $(seq 1 120); do
    mariadb --no-defaults -uroot --socket="$dir/mysqld.sock" -e 'SELECT 1' >/dev/null 2>&1 && break
    sleep 0.5
  done
  mariadb --no-defaults -uroot --socket="$dir/mysqld.sock" <<SQL || { cat "$dir/server.log"; return 1; }
CREATE USER '$VENDREL_TEST_MYSQL_USER'@'%' IDENTIFIED BY '$VENDREL_TEST_MYSQL_PASSWORD';
CREATE USER '$VENDREL_TEST_MYSQL_USER'@'localhost' IDENTIFIED BY '$VENDREL_TEST_MYSQL_PASSWORD';
GRANT ALL PRIVILEGES ON *.* TO '$VENDREL_TEST_MYSQL_USER'@'%' WITH GRANT OPTION;
GRANT ALL PRIVILEGES ON *.* TO '$VENDREL_TEST_MYSQL_USER'@'localhost' WITH GRANT OPTION;
FLUSH PRIVILEGES;
SQL
  export VENDREL_TEST_MYSQL_SOCKET=$dir/mysqld.sock
}

start_test_servers() {
  TEST_SERVER_ROOT=$(mktemp -d /tmp/vendrel-servers.XXXXXX)
  chmod 755 "$TEST_SERVER_ROOT"
  export VENDREL_TEST_PG_HOST=127.0.0.1 VENDREL_TEST_PG_PORT=$(free_port)
  export VENDREL_TEST_PG_USER=vendrel VENDREL_TEST_PG_PASSWORD=vendrel-test
  export VENDREL_TEST_MYSQL_HOST=127.0.0.1 VENDREL_TEST_MYSQL_PORT=$(free_port)
  export VENDREL_TEST_MYSQL_USER=vendrel VENDREL_TEST_MYSQL_PASSWORD=vendrel-test
  start_postgres || return 1
  start_mariadb || return 1
  echo "test servers: PostgreSQL on port $VENDREL_TEST_PG_PORT, MariaDB on port $VENDREL_TEST_MYSQL_PORT"
}

stop_test_servers() {
  [ -n "$TEST_SERVER_ROOT" ] || return 0
  if [ -d "$TEST_SERVER_ROOT/pg/data" ]; then
    as_user postgres "$PG_BIN/pg_ctl" -D "$TEST_SERVER_ROOT/pg/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  if [ -f "$TEST_SERVER_ROOT/mariadb/mysqld.pid" ]; then
    kill "$(cat "$TEST_SERVER_ROOT/mariadb/mysqld.pid")" 2>/dev/null || true
    for _ in $(seq 1 40); do [ -f "$TEST_SERVER_ROOT/mariadb/mysqld.pid" ] || break; sleep 0.25; done
  fi
  rm -rf "$TEST_SERVER_ROOT"
  TEST_SERVER_ROOT=""
}
