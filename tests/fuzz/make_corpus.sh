#!/usr/bin/env bash
# Regenerates the seed inputs of the fuzz targets (corpus/<target>/seed-*):
# real pages and headers of the sample album service, cut small, and small
# pictures made by independent encoders (ImageMagick and netpbm). The inputs
# of past findings (corpus/<target>/found-*) are left alone.
# Usage: tests/fuzz/make_corpus.sh [PIXVANE_ALBUMD] (default: the debug build's)
set -euo pipefail
export LC_ALL=C
here="$(cd "$(dirname "$0")" && pwd)"
albumd="${1:-$here/../../build/debug/albumd/pixvane-albumd}"
work="$(mktemp -d)"
trap 'kill "${service:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"

# Writes stdin as corpus/<target>/seed-<name> for each target after the name.
seed() {
  local name="$1" input target
  shift
  input="$(mktemp -p "$work")"
  cat > "$input"
  for target in "$@"; do
    mkdir -p "$here/corpus/$target"
    install -m 644 "$input" "$here/corpus/$target/seed-$name"
  done
}

# Starts the service with the given options; sets base to its address.
serve() {
: > service.out
  "$albumd" --port 0 "$@" > service.out 2>&1 &
  service=$!
  until grep -q '^listening on' service.out; do sleep 0.1; done
  base="http://$(sed -n 's/^listening on //p' service.out)"
}
stop() { kill "$service"; wait "$service" 2>/dev/null || true; }

# A page with at most N entry lines.
cut_entries() { awk -v keep="$1" '/^\{p/ { if (++n > keep) next } { print }'; }

patterns=(pattern_album_url pattern_name pattern_album_count pattern_picture_src pattern_fragment)

serve
curl -s "$base/demo/album" > album-list.html
curl -s "$base/demo/album/holiday" | cut_entries 3 > first-page.html
curl -s "$base/demo/album/holiday/index/2" | cut_entries 2 > last-page.html
curl -s "$base/demo/album/%B7%E7%BE%B0" | cut_entries 3 > gbk-page.html
stop
serve --generated-album 30 --odd-names --page-size 5 \
  --set-cookie 'sid=4f2a; Path=/; Max-Age=3600; HttpOnly'
curl -s "$base/demo/album/g30" > odd-names-page.html
curl -s -D headers.txt -o /dev/null "$base/demo/album"
stop

seed album-list "${patterns[@]}" page_count listing_records < album-list.html
seed first-page "${patterns[@]}" page_count listing_records < first-page.html
seed last-page "${patterns[@]}" page_count listing_records < last-page.html
seed gbk-page "${patterns[@]}" listing_records < gbk-page.html
seed odd-names-page "${patterns[@]}" page_count listing_records < odd-names-page.html
cat first-page.html <(printf '\0') last-page.html | seed two-pages listing_records

# Response headers: the service's own, and with other cookies as hosts write them.
cookies=(
  'sid=4f2a; Path=/; Max-Age=3600; HttpOnly'
  'BAIDUID=9C1F2E7A:FG=1; expires=Thu, 31-Dec-37 23:55:55 GMT; path=/; domain=.baidu.com'
  'lang=zh-cn; Domain=127.0.0.1; Secure'
  'gone=; Max-Age=0'
)
seed service response_cookies response_headers < headers.txt
for i in "${!cookies[@]}"; do
  sed "s|^Set-Cookie: .*|Set-Cookie: ${cookies[$i]}\r|" headers.txt | seed "cookie-$i" response_cookies
  printf 'hi.baidu.com\0%s' "${cookies[$i]}" | seed "cookie-$i" cookie_line
done
# The marker inside another header's value, as a hostile server reflects it.
sed 's|^Set-Cookie: |X-Reflect: asid=injected; x=Set-Cookie: |' headers.txt |
  seed reflected response_cookies
# Every response of a transfer as curl hands their lines over: an interim
# one, a redirect, the final one and a trailer after its body.
{
  printf 'HTTP/1.1 100 Continue\r\n\r\n'
  printf 'HTTP/1.1 302 Found\r\nLocation: http://localhost/demo/album\r\nSet-Cookie: hop=1\r\n\r\n'
  cat headers.txt
  printf 'X-Trailer: 1\r\n'
} | seed redirect response_headers

# The values of the answer headers that decide a retry and a resume.
printf '120' | seed seconds retry_headers
printf 'Sun, 06 Nov 1994 08:49:37 GMT' | seed date retry_headers
printf 'bytes 200000-399999/400000' | seed range retry_headers
printf 'chunked' | seed chunked transfer_coding
printf 'gzip, chunked' | seed gzip transfer_coding

# Cookies as page answers set them, for the store's bounds.
printf 'hi.example.com\0id=1; path=/album\nhi.example.com\0wide=2; domain=example.com\n' |
  seed two cookie_store

# Requests as the page fetch makes them: extra headers, address, verb, body.
album="$base/demo/album/holiday"
printf '\0%s\0\0' "$album" | seed get request_headers
printf 'Accept-Language: en\r\n\0%s\0POST\0user=demo&page=2' "$album" | seed post request_headers
printf 'referer: x\r\n\0%s\0HEAD\0' "$album" | seed head request_headers
printf '\0%s/a\r\nX-Injected-Album: yes\0\0' "$album" | seed line-break request_headers

# Addresses from the pages, and the forms the address parts must cope with.
{ grep -o 'psrc:"[^"]*' odd-names-page.html; grep -m 1 -o 'psrc:"[^"]*' gbk-page.html; } |
  sed 's/^psrc:"//; s|/abpic/|/pic/|' > addresses.txt
i=0
while read -r address; do
  printf '%s' "$address" | seed "address-$i" file_names
  i=$((i + 1))
done < addresses.txt
# Names that would hide a file or break a line.
printf '%s' "$base/demo/pic/item/g30/.bash_profile" | seed address-hidden file_names
printf '%s\r\n%s' "$base/demo/pic/item/g30/a" "b.jpg" | seed address-control file_names
for address in "$album" "$(head -1 addresses.txt)" "$base/demo/album/%B7%E7%BE%B0" \
  'http://User:pw@Hi.Baidu.COM:8080/a/b?c=d#e' 'https://[::1]/x' 'hi.baidu.com'; do
  printf '%s' "$address" | seed "address-$i" url_parts
  i=$((i + 1))
done

# Pictures: a 9x6 pattern of distinct colours in every format the canvas reads.
convert -size 9x6 xc:white -fill 'rgb(200,30,40)' -draw 'rectangle 0,0 3,2' \
  -fill 'rgb(20,160,90)' -draw 'rectangle 4,3 8,5' -depth 8 pattern.ppm
convert pattern.ppm -monochrome mono.pbm
pictures=(picture_format canvas_picture)
convert pattern.ppm -quality 80 jpg:- | seed jpeg "${pictures[@]}"
convert pattern.ppm gif:- | seed gif "${pictures[@]}"
convert pattern.ppm bmp3:- | seed bmp "${pictures[@]}"
convert pattern.ppm ico:- > pattern.ico
seed ico "${pictures[@]}" < pattern.ico
# A cursor file is an icon file whose type field says 2.
{ head -c 2 pattern.ico; printf '\x02'; tail -c +4 pattern.ico; } | seed cur "${pictures[@]}"
convert pattern.ppm png:- | seed png picture_format
ppmtopcx -quiet -8bit pattern.ppm | seed pcx8 "${pictures[@]}" pcx_decoder
ppmtopcx -quiet -24bit pattern.ppm | seed pcx24 "${pictures[@]}" pcx_decoder
convert pattern.ppm -colors 8 -type palette pcx:- | seed pcx8-im "${pictures[@]}" pcx_decoder
# netpbm writes 1-bit pictures as version 5; the canvas takes them as version 3.
ppmtopcx -quiet mono.pbm > mono.pcx
{ head -c 1 mono.pcx; printf '\x03'; tail -c +3 mono.pcx; } | seed pcx1 "${pictures[@]}" pcx_decoder
