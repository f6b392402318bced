#!/bin/sh
# Regenerates the machine's fonts from the console fonts of Debian's
# console-setup-linux package (apt-get install console-setup-linux).
set -e
here=$(dirname "$0")
out="$here/../../src/machine/fonts"
vga8=/usr/share/consolefonts/Uni2-VGA8.psf.gz
greek=/usr/share/consolefonts/FullGreek-VGA8.psf.gz
source="Source: the VGA 8 x 8 console fonts FullGreek-VGA8 and Uni2-VGA8 of Debian's\\npackage console-setup-linux (\"All console fonts are public domain by nature\",\\nits copyright file), plus seventeen glyphs drawn for this project (fontgen.py)."
python3 "$here/fontgen.py" --font "$greek" --font "$vga8" --cell 8x8 --offset 0,0 \
    --name FONT_8X8_GLYPHS --source "$source" --output "$out/font_8x8.cpp"
python3 "$here/fontgen.py" --font "$greek" --font "$vga8" --cell 10x11 --offset 1,2 \
    --name FONT_10X11_GLYPHS --source "$source\\nThe 8 x 8 glyphs sit at column 1, row 2 of each cell; shades, box-drawing\\nand block characters are carried out to the cell's edges." --output "$out/font_10x11.cpp"
