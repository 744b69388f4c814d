# What the fuzz runs (scripts/test, fuzz/long_run.sh) need to know per target. Sourced.

# tw_fuzz_max_len TARGET: the longest input worth trying, enough for a whole file of its kind
# (a delivered page is 38,702 bytes; the resource bitmaps up to about 20 KB; templates 4 KB).
tw_fuzz_max_len() {
  case "$1" in
  page_file) echo 40000 ;;
  picture_file) echo 8192 ;;
  bmp_reader) echo 24576 ;;
  midi_file) echo 8192 ;;
  dialog_template) echo 4096 ;;
  *) echo 4096 ;;
  esac
}
