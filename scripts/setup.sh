# Shared set-up of scripts/play, scripts/test and scripts/bench: the Debian
# packages the build needs, and the configure + parallel build step.
# Sourced, not run.

MM_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
MM_PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-dev clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libpixman-1-dev libfontconfig-dev fonts-dejavu-core libpng-dev libdeflate-dev libjpeg-dev
  libsdl2-dev libsdl2-mixer-dev libsndfile1-dev nlohmann-json3-dev
  librsvg2-bin lame xvfb xauth xdotool x11-apps imagemagick git python3
)

# Installs what is missing of MM_PACKAGES and of the packages given (as root), or says exactly what
# to run and stops.
mm_install_packages() {
  local missing=()
  for p in "${MM_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local cmd="apt-get install -y --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "mellowmug: these Debian packages are missing: ${missing[*]}" >&2
    echo "mellowmug: install them with:  sudo apt-get update && sudo $cmd" >&2
    exit 1
  fi
  echo "mellowmug: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || true
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Parallel jobs of builds and test runs: MM_JOBS when set (on a shared machine), else every core.
mm_jobs() { echo "${MM_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }

# mm_build DIR [cmake options...]: configures once, then builds in parallel.
mm_build() {
  local dir="$1"; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$MM_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  else
    cmake "$dir" "$@" >/dev/null
  fi
  cmake --build "$dir" --parallel "$(mm_jobs)"
}

# mm_measure FILE COMMAND...: runs the command with its output in FILE.log, then writes
# "EXIT SECONDS PEAK_MB" to FILE: its exit status, the wall-clock seconds it took and its peak
# resident memory in MB (10^6 bytes).
mm_measure() {
  python3 -c 'import resource, subprocess, sys, time
start = time.monotonic()
with open(sys.argv[1] + ".log", "wb") as log:
    rc = subprocess.run(sys.argv[2:], stdout=log, stderr=subprocess.STDOUT).returncode
seconds = time.monotonic() - start
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss * 1024 / 1e6
with open(sys.argv[1], "w") as out:
    out.write("%d %.2f %.1f\n" % (rc, seconds, peak))' "$@"
}
