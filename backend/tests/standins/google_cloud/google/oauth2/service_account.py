"""Service accounts."""

import base64
import binascii
import json
from typing import Any

from google.auth.exceptions import MalformedError

_BEGIN, _END = "-----BEGIN PRIVATE KEY-----\n", "\n-----END PRIVATE KEY-----\n"


class Credentials:
    """An account that can sign."""

    def __init__(self, info: dict[str, Any], scopes: Any = None) -> None:
        self.service_account_email = info["client_email"]
        self.project_id = info.get("project_id")
        self.scopes = scopes

    @classmethod
    def from_service_account_info(cls, info: dict[str, Any], **options: Any) -> "Credentials":
        """Refuses what lacks a field, and a key that is none."""
        missing = {"client_email", "token_uri"} - set(info)
        if missing:
            raise MalformedError(
                "Service account info was not in the expected format, missing fields"
                f" {', '.join(sorted(missing))}."
            )
        if "private_key" not in info:
            raise MalformedError("The private_key field was not found in the service account info.")
        key = info["private_key"]
        if not (isinstance(key, str) and key.startswith(_BEGIN) and key.endswith(_END)):
            raise MalformedError("Unable to load PEM file. No PEM start marker was found")
        try:
            base64.b64decode(key[len(_BEGIN) : -len(_END)], validate=True)
        except binascii.Error as error:
            raise MalformedError(f"Unable to load PEM file. {error}") from error
        return cls(info, options.get("scopes"))

    @classmethod
    def from_service_account_file(cls, filename: str, **options: Any) -> "Credentials":
        """The same of a file: FileNotFoundError and json's errors come through."""
        with open(filename, encoding="utf-8") as file:
            return cls.from_service_account_info(json.load(file), **options)


def standin_account(project: str = "a-project") -> dict[str, str]:
    """For tests: an account that is accepted."""
    return {
        "type": "service_account", "project_id": project, "private_key_id": "1",
        "private_key": _BEGIN + base64.b64encode(b"no key at all").decode() + _END,
        "client_email": f"captions@{project}.invalid", "client_id": "1",
        "token_uri": "https://oauth2.invalid/token",
    }  # fmt: skip
