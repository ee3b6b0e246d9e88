#!/usr/bin/env bash
# A private PostgreSQL cluster for the tests, in a folder of its own: no TCP port, its unix socket in that
# folder, reached only by this user (and root); made, started and stopped by test.sh, or by hand:
#   scripts/test-server.sh start <folder>   makes the cluster in <folder> (empty or new), starts it, makes
#                                           the tests' role and template database, and prints the value of
#                                           MOLVEX_TEST_SERVEUR that names them
#   scripts/test-server.sh stop <folder>    stops the cluster by its pid and removes the folder
#   scripts/test-server.sh start <folder> <addresses> <port> <certificate> <key>
#                                           the same cluster reached over TCP on those loopback addresses
#                                           (127.0.0.2,127.0.0.3) and that port, TLS only, with that certificate
#                                           and key (the tests of a server whose certificate a workstation
#                                           refuses); the connection printed names the first address
# Run as root, the server runs as the unprivileged user "postgres" (Debian's package makes it), as the
# server requires. The cluster is thrown away after the run: it writes nothing to the disk it does not
# need (fsync off) and never vacuums; the tests kill workstations, never the server.
set -euo pipefail

command="${1:-}"
folder="${2:-}"
address="${3:-}"
port=5432
certificate=""
key=""
if [[ -n $address ]]; then
  port="${4:-}"
  certificate="${5:-}"
  key="${6:-}"
fi
if [[ -z $folder || ($command != start && $command != stop) || (-n $address && (-z $port || -z $key)) ]]; then
  echo "Utilisation : scripts/test-server.sh start|stop <dossier> [<adresse> <port> <certificat> <clé>]" >&2
  exit 2
fi
if [[ -n $address && ! $address =~ ^127\.[0-9]+\.[0-9]+\.[0-9]+(,127\.[0-9]+\.[0-9]+\.[0-9]+)*$ ]]; then
  echo "Le serveur de test n'écoute que sur une adresse de ce poste (127.x.x.x), pas sur « $address »." >&2
  exit 2
fi
if [[ -n $certificate ]]; then
  certificate="$(realpath "$certificate")"
  key="$(realpath "$key")"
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
options="-c unix_socket_directories='$folder' -c port=$port -c fsync=off"
if [[ -n $address ]]; then
  # The server's key is read only by the server's user; every TCP connection is TLS.
  install -m 600 "$certificate" "$folder/server.crt"
  install -m 600 "$key" "$folder/server.key"
  if ((${#as_owner[@]})); then
    chown postgres: "$folder/server.crt" "$folder/server.key"
  fi
  sed -i -E '/^host /d' "$data/pg_hba.conf"
  echo "hostssl all all 127.0.0.0/8 trust" >>"$data/pg_hba.conf"  # a loopback address: from this machine only
  options+=" -c listen_addresses='$address' -c ssl=on -c ssl_cert_file='$folder/server.crt'"
  options+=" -c ssl_key_file='$folder/server.key'"
else
  options+=" -c listen_addresses=''"
fi
options+=" -c full_page_writes=off -c synchronous_commit=off -c autovacuum=off -c max_connections=200"
if ! "${as_owner[@]}" "$bin/pg_ctl" -D "$data" -l "$folder/server.log" -o "$options" -w -t 60 start >/dev/null; then
  tail -n 20 "$folder/server.log" >&2
  echo "Le serveur de test n'a pas démarré (journal : $folder/server.log)." >&2
  exit 1
fi
psql=("$bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$folder" -p "$port" -U postgres -d postgres)
# A test's database is dropped with whatever still connects to it (WITH (FORCE)): its role may end those.
if ! "${psql[@]}" -c "CREATE ROLE molvex LOGIN CREATEDB IN ROLE pg_signal_backend" \
  -c "CREATE DATABASE molvex_gabarit OWNER molvex" >/dev/null; then
  echo "Le rôle et le gabarit de test n'ont pas pu être créés." >&2
  exit 1
fi
reached="$folder"
if [[ -n $address ]]; then
  reached="${address%%,*}"
fi
echo "host=$reached port=$port dbname=molvex_gabarit user=molvex"
