#!/usr/bin/env bash
# scripts/debian-source.sh DIR PACKAGE...
#
# Fetches and unpacks Debian's source packages into DIR (DIR/PACKAGE-VERSION
# each), from the release this machine runs, through the mirror its own apt
# configuration names for it. The deb-src line and apt's state live in
# DIR/apt: the machine's package configuration stays as it is.
set -euo pipefail
# apt reads relative paths as relative to /etc/apt.
dir=$(realpath -m "$1")
shift

source "$(dirname "$0")"/packages.sh
"$(dirname "$0")"/install-packages.sh "${SOURCE_PACKAGES[@]}"

codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
uri=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' |
  awk -v suite="$codename" '$2 == suite && $3 == "main" { print $1; exit }')
if [ -z "$uri" ]; then
  echo "debian-source: no apt source for $codename main on this machine" >&2
  exit 1
fi

apt_dir=$dir/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $codename main" \
  >"$apt_dir/sources.list"
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  # The work tree may be out of reach of apt's own download user.
  -o "APT::Sandbox::User=root"
)
apt-get "${apt_options[@]}" update
(cd "$dir" && apt-get "${apt_options[@]}" source "$@")
