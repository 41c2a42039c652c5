# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package of the install tree (tools/package): saegimteul_<version>_<arch>.deb.
# Its dependencies are the shared libraries the programs link, found by dpkg-shlibdeps, and what
# the programs open at run time besides: Noto CJK, which stands for "맑은 고딕" and draws every
# Hanja; recommended, UnGungseo for "궁서", Nanum's further fallbacks, libhangul's Hanja table
# for --make-list's meanings and Qt's own texts in Korean; a print server suggested. The Hanja
# table of Unihan and the lists made from it at build time are in the package itself.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME saegimteul)
# The maintainer is the project, at an address of its own, not one of its people.
set(CPACK_PACKAGE_CONTACT "Saegimteul developers <saegimteul@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Print sheets of Hanja flash cards from word lists")
# Lines of at most 80 columns, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Saegimteul prints word lists of Hanja with their Hangul readings as A4 sheets
of fifty flash cards on CUPS printers, through one Korean dialog with a live
preview or the command-line tool saegimteul-print.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-unfonts-core, fonts-nanum, libhangul-data, qt6-translations-l10n, glabels-data")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups")
include(CPack)
