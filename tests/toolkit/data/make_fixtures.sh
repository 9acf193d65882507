#!/usr/bin/env bash
# Regenerates the picture fixtures of the toolkit tests with independent
# encoders (ImageMagick and netpbm from Debian). Run from this folder.
set -euo pipefail

# A 13x7 picture of distinct colours; the odd width exercises line padding.
convert -size 13x7 xc:white \
  -fill 'rgb(200,30,40)' -draw 'rectangle 0,0 5,2' \
  -fill 'rgb(20,160,90)' -draw 'rectangle 6,3 12,6' \
  -fill 'rgb(10,20,230)' -draw 'point 12,0' \
  -fill black -draw 'point 0,6' -depth 8 pattern.ppm
convert pattern.ppm -monochrome mono.pbm

ppmtopcx -8bit pattern.ppm > pattern8.pcx
ppmtopcx -24bit pattern.ppm > pattern24.pcx
convert pattern.ppm -colors 8 -type palette pcx:pattern8-im.pcx
# netpbm writes 1-bit pictures as version 5; the program takes 1-bit PCX
# only with version 3, so the kept copy says 3.
ppmtopcx mono.pbm > mono1-v5.pcx
printf '\x03' | cat <(head -c 1 mono1-v5.pcx) - <(tail -c +3 mono1-v5.pcx) > mono1.pcx

convert pattern.ppm bmp3:pattern.bmp
convert pattern.ppm -quality 95 pattern.jpg
convert pattern.ppm -define icon:auto-resize=16 pattern.ico
# A cursor file is an icon file whose type field says 2.
printf '\x02' | cat <(head -c 2 pattern.ico) - <(tail -c +4 pattern.ico) > pattern.cur
convert pattern.ppm pattern.png

# Pictures to centre in a 150x143 canvas.
convert -size 200x100 xc:'rgb(30,90,200)' wide.gif
convert -size 100x80 xc:'rgb(200,90,30)' small.gif

# A picture button's frame: a 3-pixel pink border around white, white marked
# transparent in the GIF, as the focus frame is made.
convert -size 30x24 xc:'rgb(242,193,209)' -fill white -draw 'rectangle 3,3 26,20' \
  -transparent white frame.gif
