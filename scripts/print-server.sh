#!/usr/bin/env bash
# A private CUPS for the tests and by hand: its own configuration, spool, port and socket, never
# the machine's, with one queue "quelvara-prueba" that keeps every job's document unchanged as
# FOLDER/jobs/job-N.pdf.
#
#   scripts/print-server.sh start FOLDER   starts it; clients use CUPS_SERVER=FOLDER/cups.sock
#   scripts/print-server.sh stop FOLDER    stops it and removes what start made
#
# The server's own files live in a folder under /tmp that FOLDER links to: started as root,
# the scheduler runs its backend as lp, which may not reach into a home folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
queue=quelvara-prueba

usage() {
  echo "Uso: $0 start|stop CARPETA" >&2
  exit 2
}

free_port() {
  local port tries
  for tries in $(seq 1 50); do
    port=$((6310 + RANDOM % 90))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  echo "No hay ningún puerto libre entre 6310 y 6399" >&2
  return 1
}

write_config() {
  local folder=$1 port=$2
  # cupsd drops to lp when started as root; the backend it runs then writes the jobs.
  local user=lp group=lp
  [ "$(id -u)" -ne 0 ] && user=$(id -un) && group=$(id -gn)
  mkdir -p "$folder"/{conf/ppd,spool/tmp,cache,state,log,bin/backend,bin/daemon,jobs}
  chmod 0755 "$folder" "$folder"/bin "$folder"/bin/backend "$folder"/bin/daemon
  # The scheduler starts every backend through its own cups-exec, looked for in ServerBin.
  ln -s /usr/lib/cups/daemon/cups-exec "$folder/bin/daemon/cups-exec"
  chmod 1777 "$folder"/jobs "$folder"/spool/tmp
  install -m 0755 "$here/printserver/keep" "$folder/bin/backend/keep"
  cat >"$folder/conf/cups-files.conf" <<CONF
User $user
Group $group
SystemGroup root $(id -gn)
ServerRoot $folder/conf
ServerBin $folder/bin
DataDir /usr/share/cups
RequestRoot $folder/spool
TempDir $folder/spool/tmp
CacheDir $folder/cache
StateDir $folder/state
AccessLog $folder/log/access_log
ErrorLog $folder/log/error_log
PageLog $folder/log/page_log
FileDevice No
CONF
  cat >"$folder/conf/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
Listen $folder/cups.sock
LogLevel warn
Browsing No
DefaultAuthType None
WebInterface No
PreserveJobFiles No
MaxJobs 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
}

wait_until_up() {
  local folder=$1 pid=$2 tries
  for tries in $(seq 1 100); do
    if CUPS_SERVER=$folder/cups.sock lpstat -r >/dev/null 2>&1; then
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "El servidor de impresión de prueba no arrancó:" >&2
  cat "$folder/log/error_log" >&2 2>/dev/null || true
  return 1
}

start() {
  local link=$1
  mkdir -p "$link"
  link=$(cd "$link" && pwd)
  stop "$link"
  local folder port
  folder=$(mktemp -d "${TMPDIR:-/tmp}/quelvara-cups.XXXXXX")
  echo "$folder" >"$link/runtime"
  port=$(free_port)
  write_config "$folder" "$port"
  ln -sfn "$folder/cups.sock" "$link/cups.sock"
  ln -sfn "$folder/jobs" "$link/jobs"
  cupsd -f -c "$folder/conf/cupsd.conf" -s "$folder/conf/cups-files.conf" \
    </dev/null >>"$folder/log/cupsd.out" 2>&1 &
  local pid=$!
  echo "$pid" >"$link/cupsd.pid"
  if ! wait_until_up "$folder" "$pid"; then
    stop "$link"
    return 1
  fi
  # lpadmin warns that PPDs are deprecated; only a failure is worth showing. A scheduler that
  # has just answered may still drop the next connection on a loaded machine: try again a while.
  local log tries
  for tries in $(seq 1 40); do
    if log=$(CUPS_SERVER=$folder/cups.sock lpadmin -p "$queue" -E -v "keep:$folder/jobs" \
      -P "$here/printserver/passthrough.ppd" 2>&1) &&
      log=$(CUPS_SERVER=$folder/cups.sock lpadmin -d "$queue" 2>&1); then
      break
    fi
    if [ "$tries" -eq 40 ] || ! kill -0 "$pid" 2>/dev/null; then
      echo "$log" >&2
      stop "$link"
      return 1
    fi
    sleep 0.1
  done
  echo "127.0.0.1:$port" >"$link/server"
  echo "CUPS_SERVER=$link/cups.sock (o 127.0.0.1:$port), cola $queue, trabajos en $link/jobs"
}

stop() {
  local link=$1 pid folder
  if [ -f "$link/cupsd.pid" ]; then
    pid=$(cat "$link/cupsd.pid")
    if kill "$pid" 2>/dev/null; then
      for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
      done
    fi
  fi
  if [ -f "$link/runtime" ]; then
    folder=$(cat "$link/runtime")
    case $folder in
      */quelvara-cups.*) rm -rf "$folder" ;;
    esac
  fi
  rm -f "$link"/{cupsd.pid,runtime,server,cups.sock,jobs}
}

[ $# -eq 2 ] || usage
case $1 in
  start) start "$2" ;;
  stop) stop "$2" ;;
  *) usage ;;
esac
