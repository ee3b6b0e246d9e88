#!/usr/bin/env bash
# A private PostgreSQL cluster for the tests, in a folder of its own: no TCP port, its unix socket in that
# folder, reached only by this user (and root); made, started and stopped by test.sh, or by hand:
#   scripts/test-server.sh start <folder>   makes the cluster in <folder> (empty or new), starts it, makes
#                                           the tests' role and template database, and prints the value of
#                                           MOLVEX_TEST_SERVEUR that names them
#   scripts/test-server.sh stop <folder>    stops the cluster by its pid and removes the folder
# Run as root, the server runs as the unprivileged user "postgres" (Debian's package makes it), as the
# server requires. The cluster is thrown away after the run: it writes nothing to the disk it does not
# need (fsync off) and never vacuums; the tests kill workstations, never the server.
set -euo pipefail

command="${1:-}"
folder="${2:-}"
if [[ -z $folder || ($command != start && $command != stop) ]]; then
  echo "Utilisation : scripts/test-server.sh start|stop <dossier>" >&2
  exit 2
fi

folder="$(realpath -m "$folder")"
cd /  # the server's user may not read the caller's folder

bin=""
for d in /usr/lib/postgresql/15/bin /usr/lib/postgresql/*/bin; do
  if [[ -x $d/pg_ctl ]]; then
    bin=$d
    break
  fi
done
if [[ -z $bin ]]; then
  echo "Le serveur PostgreSQL n'est pas installé (paquet postgresql, scripts/install-deps.sh)." >&2
  exit 1
fi

as_owner=()
if [[ $(id -u) -eq 0 ]]; then
  as_owner=(runuser -u postgres --)
fi
data="$folder/data"

stop() {
  if [[ -f $data/postmaster.pid ]]; then
    "${as_owner[@]}" "$bin/pg_ctl" -D "$data" -m immediate -w -t 30 stop >/dev/null 2>&1 || true
    local pid
    pid="$(head -n 1 "$data/postmaster.pid" 2>/dev/null || true)"
    if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then
      kill -KILL "$pid" 2>/dev/null || true
    fi
  fi
  rm -rf "$folder"
}

if [[ $command == stop ]]; then
  stop
  exit 0
fi

mkdir -p "$folder"
chmod 700 "$folder"
if ((${#as_owner[@]})); then
  chown postgres: "$folder"
fi
# The administrator "postgres" makes databases; the tests' role "molvex" may make its own (a database per
# test) and is no superuser, as the programs' role.
if ! "${as_owner[@]}" "$bin/initdb" -D "$data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 \
  >"$folder/initdb.log" 2>&1; then
  cat "$folder/initdb.log" >&2
  echo "Le groupe de bases de test n'a pas pu être créé dans $folder." >&2
  exit 1
fi
options="-c listen_addresses='' -c unix_socket_directories='$folder' -c port=5432 -c fsync=off"
options+=" -c full_page_writes=off -c synchronous_commit=off -c autovacuum=off -c max_connections=200"
if ! "${as_owner[@]}" "$bin/pg_ctl" -D "$data" -l "$folder/server.log" -o "$options" -w -t 60 start >/dev/null; then
  tail -n 20 "$folder/server.log" >&2
  echo "Le serveur de test n'a pas démarré (journal : $folder/server.log)." >&2
  exit 1
fi
psql=("$bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$folder" -p 5432 -U postgres -d postgres)
# A test's database is dropped with whatever still connects to it (WITH (FORCE)): its role may end those.
if ! "${psql[@]}" -c "CREATE ROLE molvex LOGIN CREATEDB IN ROLE pg_signal_backend" \
  -c "CREATE DATABASE molvex_gabarit OWNER molvex" >/dev/null; then
  echo "Le rôle et le gabarit de test n'ont pas pu être créés." >&2
  exit 1
fi
echo "host=$folder port=5432 dbname=molvex_gabarit user=molvex"
