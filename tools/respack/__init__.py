"""Writers of the sample resource pack; see make_resources.py."""
