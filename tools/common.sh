# Sourced by ./build.sh, ./test.sh and the scripts under tools/: their usage text and errors, their
# stage messages, and the configuration of build/release that ./build.sh and ./test.sh share.

# The configuration of build/release. ./build.sh and ./test.sh both build there with the same
# flags, so neither compiles again what the other compiled: optimised, with line tables (all a
# failing test's backtrace needs; full debug information costs a fifth of the build).
release_config=(-DCMAKE_BUILD_TYPE=RelWithDebInfo
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
# ./build.sh leaves out the tests and benchmarks, and the packages only they need; ./test.sh
# builds them.
lean_config=(-DSHEERCUT_BUILD_TESTS=OFF -DSHEERCUT_BUILD_BENCH=OFF)
full_config=(-DSHEERCUT_BUILD_TESTS=ON -DSHEERCUT_BUILD_BENCH=ON)
# The target that builds what a user runs: the plug-ins, sheercut-host and sheercut-demo.
user_target=sheercut_deliverables_and_tools

# show_usage: prints the calling script's usage: its header comment from the "usage:" line to the
# first line that is not a comment.
show_usage() {
  sed -n '/^# usage:/,/^[^#]/s/^# \{0,1\}//p' "$0"
}

# usage_error MESSAGE: the one-line complaint about a bad call, and exit code 2.
usage_error() {
  echo "$(basename "$0"): $1 (see $0 --help)" >&2
  exit 2
}

# help_or_unknown ARG: for an argument the calling script does not take: the usage and exit code
# 0 for -h and --help, a usage error for anything else.
help_or_unknown() {
  case $1 in
    -h | --help) show_usage; exit 0 ;;
    -*) usage_error "unknown option $1" ;;
    *) usage_error "unexpected argument $1" ;;
  esac
}

# positional_args MAX ARG...: the arguments that are no options into the array positional, at
# most MAX of them; the usage for -h and --help, a usage error for any other option or one too many.
positional_args() {
  local max=$1 arg
  shift
  positional=()
  for arg in "$@"; do
    case $arg in
      -*) help_or_unknown "$arg" ;;
      *) positional+=("$arg") ;;
    esac
  done
  [ ${#positional[@]} -le "$max" ] || help_or_unknown "${positional[$max]}"
}

# positive_number NAME VALUE: a usage error unless VALUE is a positive whole number.
positive_number() {
  [[ $2 =~ ^[1-9][0-9]*$ ]] || usage_error "$1 must be a positive number, not $2"
}

# jobs_and_root [JOBS [ROOT]]: the Windows scripts' arguments: sets jobs (default: the number of
# processors) and root, the build folder (default: build).
jobs_and_root() {
  positional_args 2 "$@"
  jobs=${positional[0]:-$(nproc)}
  root=${positional[1]:-build}
  positive_number JOBS "$jobs"
}

# stages_begin: from here on the script says which stage it is in (stage), and any command that
# fails ends it with exit code 1 and a line naming that stage.
stages_begin() {
  set -eE -o pipefail
  current_stage="starting"
  trap 'stage_failed $?' ERR
  # Times count from the start of the outermost script (./test.sh runs tools/windows/test.sh).
  export SHEERCUT_STAGES_START=${SHEERCUT_STAGES_START:-$EPOCHSECONDS}
}

stage_failed() {
  # (Once, from the script's own shell: not again from each subshell the failure passes through.)
  if [ "$BASH_SUBSHELL" -eq 0 ]; then
    echo "$0: failed (exit code $1) while: $current_stage" >&2
  fi
  exit 1
}

# stage TEXT: the stage the script enters, with the time since it started.
stage() {
  current_stage=$1
  local elapsed=$((EPOCHSECONDS - SHEERCUT_STAGES_START))
  printf '\n==> [%d:%02d] %s\n' $((elapsed / 60)) $((elapsed % 60)) "$1"
}

# wait_for_background PID LOG WHAT: waits for a build this script started in the background; when
# it failed, shows the end of its log and ends the script, saying WHAT failed.
wait_for_background() {
  if ! wait "$1"; then
    tail -n 40 "$2" >&2
    echo "$3 failed; see $2" >&2
    exit 1
  fi
}
