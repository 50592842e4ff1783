# Set-up, build, run and test. Every Debian package the build or the tests need is listed here.
PACKAGES := cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins \
            libjpeg-dev libtiff-dev libpng-dev zlib1g-dev libsane-dev fonts-dejavu-core xvfb \
            libhunspell-dev hunspell-en-us qt6-pdf-dev qt6-charts-dev \
            libxlsxwriter-dev fonts-liberation2 \
            fonts-noto-core fonts-lohit-deva-nepali fonts-noto-cjk libicu-dev desktop-file-utils \
            shared-mime-info

BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS  ?= $(shell nproc)

PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all setup configure build program run test test-sanitize clean install uninstall

all: build

setup:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" -eq 0 ]; then SUDO=; else SUDO=sudo; fi; \
	  $$SUDO apt-get update && \
	  $$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	fi

configure: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j$(JOBS)

# The program and its program folder only; the tests and benchmarks are built by `make test`.
program: configure
	cmake --build $(BUILD) -j$(JOBS) --target orrindel program_folder shipped_data

run: program
	./$(BUILD)/bin/orrindel

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: setup
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DORRINDEL_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j$(JOBS)

# Installs the program under $(PREFIX) (lib/orrindel, bin/orrindel, the desktop entry, the
# collection file type and the icons); DESTDIR stages it for a package. `make uninstall` (with
# the same DESTDIR) removes what the last install from this build wrote.
install: program
	cmake --build $(BUILD) -j$(JOBS) --target program_icons
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	DESTDIR="$(DESTDIR)" cmake -DORRINDEL_MANIFEST=$(BUILD)/install_manifest.txt -P desktop/uninstall.cmake

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
